/*
 * Keeps a catalogue of registered assets and completes the queries and loads made against it. Each
 * request queues a job in Pending and returns a handle sharing a LoadState; ProcessPending runs
 * those jobs once per frame, and they fill in that state. A load of a piecewise template that is
 * not loaded yet goes on to the Builds queue, where StepBuilds works on the front build until the
 * frame's deadline and Finish completes the loads waiting for it. Catalogue, queues and budget are
 * process-wide and unlocked, so calls must stay on one thread.
 */
#include "engine/core/Assets.h"

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

struct Entry {
    ResourceLocation location;
    Assets::Loader load;
    std::function<TemplateBuild()> build;  // instead of load, for piecewise templates
    // Null until a load succeeds, so a failed load leaves the entry ready for another attempt.
    std::shared_ptr<void> loaded;
};

// One template build waiting or running, and the loads waiting for it.
struct PendingBuild {
    TemplateBuild job;
    std::string id;  // the catalogue entry it fills (empty for BuildAsync)
    std::vector<std::shared_ptr<detail::LoadState>> waiting;
};

// The function-local static is constructed on first use, so calls made during static
// initialisation find a live queue.
std::deque<PendingBuild>& Builds() {
    static std::deque<PendingBuild> b;
    return b;
}

double g_buildBudget = std::numeric_limits<double>::infinity();
TemplateBuild::Clock::time_point g_frameDeadline = TemplateBuild::Clock::time_point::max();

bool g_steppedThisFrame = false;  // a piece has run since the frame's budget started

// Restarts the allowance that StepBuilds checks. Infinity is handled apart because it cannot be
// converted to the clock's duration. Zero or a negative budget gives a deadline of now, so one
// Step call still runs and the next has to wait for another restart.
void StartFrameBudget() {
    g_steppedThisFrame = false;
    g_frameDeadline = std::isinf(g_buildBudget)
                          ? TemplateBuild::Clock::time_point::max()
                          : TemplateBuild::Clock::now() +
                                std::chrono::duration_cast<TemplateBuild::Clock::duration>(
                                    std::chrono::duration<double>(std::max(0.0, g_buildBudget)));
}

// The empty deleter means dropping the last pointer never destroys the object. Null stays null,
// which Finish treats as a failed build.
std::shared_ptr<void> Unowned(GameObject* t) {
    // Templates belong to no scene and live for the run.
    return t ? std::shared_ptr<GameObject>(t, [](GameObject*) {}) : nullptr;
}

std::vector<Entry>& Catalogue() {
    static std::vector<Entry> c;
    return c;
}
std::vector<std::function<void()>>& Pending() {
    static std::vector<std::function<void()>> p;
    return p;
}

// The same identifier may be registered under several types, so both must match. The pointer goes
// into the catalogue's vector and is invalid once an entry is added.
Entry* FindEntry(const std::string& id, std::type_index type) {
    for (auto& e : Catalogue())
        if (e.location.primaryKey == id && e.location.type == type) return &e;
    return nullptr;
}

// The entry of the identifier and type, made when new; its loaders and
// loaded asset cleared.
Entry& MakeEntry(std::string identifier, std::type_index type, std::vector<std::string> labels) {
    Entry* e = FindEntry(identifier, type);
    if (!e) {
        Catalogue().push_back({{std::move(identifier), type, {}}, {}, {}, {}});
        e = &Catalogue().back();
    }
    // Registering an existing identifier and type again reuses its slot, keeping its place in
    // registration order, and drops the old asset so that the next load uses the new loader.
    e->location.labels = std::move(labels);
    e->load = nullptr;
    e->build = nullptr;
    e->loaded.reset();
    return *e;
}

// Looks the entry up again by identifier, since the catalogue may have changed while the build ran
// over several frames. A null result leaves the entry unloaded, so a later load builds again.
void Finish(PendingBuild& b, GameObject* built) {
    std::shared_ptr<void> result = Unowned(built);
    if (!b.id.empty())
        if (Entry* e = FindEntry(b.id, typeid(GameObject))) e->loaded = result;
    for (auto& state : b.waiting) {
        state->result = result;
        if (!result) {
            state->failed = true;
            state->error = "asset '" + b.id + "' could not be loaded";
        }
        state->done = true;
    }
}

// Steps the builds in order until the frame's budget is spent.
void StepBuilds() {
    std::deque<PendingBuild>& builds = Builds();
    while (!builds.empty()) {
        // At least one piece a frame; more while the budget lasts.
        if (g_steppedThisFrame && TemplateBuild::Clock::now() >= g_frameDeadline) return;
        g_steppedThisFrame = true;
        // The build stays at the front while it runs. A build requested from inside Step therefore
        // finds the queue non-empty and does not start a nested StepBuilds, and appending to a
        // deque leaves this reference valid.
        PendingBuild& b = builds.front();
        GameObject* built = nullptr;
        // Starts true so that an exception counts as an end without a result: the build leaves the
        // queue and its loads fail, instead of it blocking the builds behind it.
        bool ended = true;
        try {
            ended = b.job.Step(g_frameDeadline);
            if (ended) built = b.job.Result();
        } catch (const std::exception& ex) {
            Debug::LogError("Template build '" + b.id + "' failed: " + ex.what());
        }
        if (!ended) return;
        // Moved out first, because pop_front destroys the element b refers to.
        PendingBuild done = std::move(b);
        builds.pop_front();
        Finish(done, built);
    }
}

}  // namespace

namespace detail {
std::string DemangledTypeName(const std::type_info& t) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence the std::free deleter. If demangling fails,
    // the raw name is returned.
    std::unique_ptr<char, void (*)(void*)> d(
        abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && d ? d.get() : t.name();
}
}  // namespace detail

void Assets::RegisterErased(std::string identifier, std::type_index type,
                            std::vector<std::string> labels, Loader load) {
    Entry& e = MakeEntry(std::move(identifier), type, std::move(labels));
    e.load = std::move(load);
}

void Assets::RegisterBuild(std::string identifier, std::vector<std::string> labels,
                           std::function<TemplateBuild()> build) {
    Entry& e = MakeEntry(std::move(identifier), typeid(GameObject), std::move(labels));
    e.build = std::move(build);
}

AssetHandle<GameObject> Assets::BuildAsync(TemplateBuild build) {
    auto state = std::make_shared<detail::LoadState>();
    Builds().push_back({std::move(build), {}, {state}});
    // A size of 1 means nothing was queued before this build. Otherwise it waits its turn, and
    // ProcessPending steps the queue each frame.
    if (Builds().size() == 1) StepBuilds();
    return AssetHandle<GameObject>(state);
}

void Assets::SetBuildBudget(double seconds) {
    g_buildBudget = seconds;
    // Applies the new budget to the current frame too, and lets one more piece run in it.
    StartFrameBudget();
}

double Assets::BuildBudget() {
    return g_buildBudget;
}

bool Assets::IsBuilding() {
    return !Builds().empty();
}

AssetHandle<std::vector<ResourceLocation>> Assets::LoadResourceLocationsAsync(
    const std::string& label, std::type_index type) {
    auto state = std::make_shared<detail::LoadState>();
    Defer([state, label, type] {
        auto list = std::make_shared<std::vector<ResourceLocation>>();
        for (const auto& e : Catalogue()) {
            if (e.location.type != type) continue;
            for (const auto& l : e.location.labels)
                if (l == label) {
                    list->push_back(e.location);
                    // Lists an entry once even if it carries the label twice.
                    break;
                }
        }
        state->result = list;
        state->done = true;
    });
    return AssetHandle<std::vector<ResourceLocation>>(state);
}

// The job runs later, so it captures copies of the identifier and type. It ends in one of three
// ways: unknown asset, failed at once; unloaded piecewise template, handed to the build queue;
// anything else, served from the entry, running its loader first if nothing is loaded.
std::shared_ptr<detail::LoadState> Assets::LoadErased(const ResourceLocation& location,
                                                      std::type_index type) {
    auto state = std::make_shared<detail::LoadState>();
    std::string id = location.primaryKey;
    Defer([state, id, type] {
        Entry* e = FindEntry(id, type);
        if (!e) {
            state->failed = true;
            state->error = "no asset '" + id + "' of the requested type";
            Debug::LogError("Asset load failed: " + state->error);
        } else if (e->build && !e->loaded) {
            // A piecewise template: join its build, or start one.
            for (PendingBuild& b : Builds())
                if (b.id == id) {
                    // Loads of the same template share one build. Returning here skips the done
                    // flag below, which Finish sets when the build ends.
                    b.waiting.push_back(state);
                    return;
                }
            TemplateBuild job;
            try {
                job = e->build();
            } catch (const std::exception& ex) {
                Debug::LogError("Asset '" + id + "' failed to load: " + ex.what());
            }
            Builds().push_back({std::move(job), id, {state}});
            if (Builds().size() == 1) StepBuilds();
            return;
        } else {
            if (!e->loaded) {
                try {
                    e->loaded = e->load ? e->load() : nullptr;
                } catch (const std::exception& ex) {
                    Debug::LogError("Asset '" + id + "' failed to load: " + ex.what());
                }
            }
            state->result = e->loaded;
            if (!state->result) {
                state->failed = true;
                state->error = "asset '" + id + "' could not be loaded";
            }
        }
        state->done = true;
    });
    return state;
}

void Assets::Defer(std::function<void()> job) {
    Pending().push_back(std::move(job));
}

bool Assets::Contains(const std::string& identifier) {
    for (const auto& e : Catalogue())
        if (e.location.primaryKey == identifier) return true;
    return false;
}

namespace {
// Natural order: digit runs compare as numbers (without leading zeros), the
// rest byte by byte; equal numbers with more leading zeros sort later.
bool NaturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            size_t ia = i, jb = j;
            while (ia < a.size() && a[ia] == '0') ++ia;
            while (jb < b.size() && b[jb] == '0') ++jb;
            size_t ea = ia, eb = jb;
            while (ea < a.size() && digit(a[ea])) ++ea;
            while (eb < b.size() && digit(b[eb])) ++eb;
            // With leading zeros skipped, the longer run is the larger number, so no conversion is
            // needed and long runs cannot overflow. Level_2 against Level_10 compares lengths 1
            // and 2, putting Level_2 first.
            if (ea - ia != eb - jb) return ea - ia < eb - jb;
            int c = a.compare(ia, ea - ia, b, jb, eb - jb);
            if (c != 0) return c < 0;
            // Equal values: for 7 against 07 the zero counts are 0 and 1, so 7 comes first. Only
            // identical strings thus compare as equal, which brings duplicates together for
            // std::unique.
            if (ia - i != jb - j) return ia - i < jb - j;
            i = ea, j = eb;
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i, ++j;
    }
    // One string has run out; the one with less left sorts first, so a prefix precedes its
    // extensions.
    return a.size() - i < b.size() - j;
}
}  // namespace

std::vector<std::string> Assets::IdentifiersUnder(std::string_view folder) {
    std::string prefix(folder);
    // The slash keeps a folder named Level from matching identifiers under Levels. An empty folder
    // adds none and matches every non-empty identifier.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::vector<std::string> out;
    for (const auto& e : Catalogue()) {
        const std::string& id = e.location.primaryKey;
        if (id.size() > prefix.size() && id.compare(0, prefix.size(), prefix) == 0)
            out.push_back(id);
    }
    std::sort(out.begin(), out.end(), NaturalLess);
    // An identifier registered under several types appears once per type until this removes the
    // repeats.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void Assets::ProcessPending() {
    // Must precede the jobs, since a job may start a build that runs against this frame's
    // deadline.
    StartFrameBudget();
    // Jobs queued while these run (a loader asking for another asset) wait
    // for the next frame.
    auto jobs = std::move(Pending());
    Pending().clear();
    // Queue order matters: LoadAssetsAsync queues its gathering job behind the loads it collects
    // from.
    for (auto& j : jobs) j();
    StepBuilds();
}

void Assets::ReleaseLoaded() {
    // Registrations remain, so assets can be loaded again afterwards.
    for (auto& e : Catalogue()) e.loaded.reset();
    Pending().clear();
    Builds().clear();
}

void Assets::ClearCatalogue() {
    Catalogue().clear();
    Pending().clear();
    Builds().clear();
}

}  // namespace engine
