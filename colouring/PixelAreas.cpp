/*
 * Merges changed rectangles so that the kept ones neither overlap nor touch and number at most
 * MaxParts. Add first absorbs whatever the new rectangle meets, then joins the cheapest pair when
 * there are too many. The joined box goes back through Add because it may now meet other parts.
 */
#include "colouring/PixelAreas.h"

namespace colouring {

namespace {
long AreaOf(const PixelArea& a) {
    return static_cast<long>(a.width()) * a.height();
}
PixelArea Joined(PixelArea a, const PixelArea& b) {
    a.Add(b);
    return a;
}
bool Meet(const PixelArea& a, const PixelArea& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}
}  // namespace

void PixelAreas::Add(const PixelArea& a) {
    if (a.empty()) return;
    PixelArea u = a;
    // Whatever the new rectangle meets joins it, until nothing does.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t k = 0; k < _parts.size(); ++k)
            if (Meet(u, _parts[k])) {
                // u has grown and may now meet a part already passed, so the scan starts again
                // from the first.
                u.Add(_parts[k]);
                _parts[k] = _parts.back();
                _parts.pop_back();
                grew = true;
                break;
            }
    }
    _parts.push_back(u);
    while (_parts.size() > MaxParts) {
        size_t bi = 0, bj = 1;
        long best = -1;
        for (size_t i = 0; i < _parts.size(); ++i)
            for (size_t j = i + 1; j < _parts.size(); ++j) {
                const long extra =
                    AreaOf(Joined(_parts[i], _parts[j])) - AreaOf(_parts[i]) - AreaOf(_parts[j]);
                if (best < 0 || extra < best) {
                    best = extra;
                    bi = i;
                    bj = j;
                }
            }
        const PixelArea joined = Joined(_parts[bi], _parts[bj]);
        // bj is greater than bi, so erasing it first leaves bi pointing at the right part.
        _parts.erase(_parts.begin() + static_cast<std::ptrdiff_t>(bj));
        _parts.erase(_parts.begin() + static_cast<std::ptrdiff_t>(bi));
        Add(joined);
    }
}

}  // namespace colouring
