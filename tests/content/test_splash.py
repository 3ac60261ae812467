"""Checks the splash video the engine renders at build time: an H.264 file of
1280x720 lasting 2-3 seconds whose picture changes (the title animates in),
and that the backdrop the game's splash shows before the video is open looks
like the video's first frame."""

import argparse
import hashlib
import json
import os
import subprocess
import sys
import tempfile
import unittest

ARGS = None


def probe(path):
    out = subprocess.run(
        [ARGS.ffprobe, "-v", "error", "-select_streams", "v:0", "-show_entries",
         "stream=codec_name,width,height,duration", "-of", "json", path],
        check=True, capture_output=True, text=True).stdout
    return json.loads(out)["streams"][0]


def frame_rgb(path, seconds=None):
    """One picture (a video's frame at `seconds`, or an image) as RGB bytes."""
    seek = ["-ss", str(seconds)] if seconds is not None else []
    return subprocess.run(
        [ARGS.ffmpeg, "-v", "error"] + seek + ["-i", path, "-frames:v", "1",
         "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
        check=True, capture_output=True).stdout


def frame_digest(path, seconds):
    raw = frame_rgb(path, seconds)
    return hashlib.sha256(raw).hexdigest(), len(raw)


def share_alike(a, b, tolerance=10):
    """The share of pixels whose channels differ by at most `tolerance`."""
    alike = sum(1 for i in range(0, len(a), 3)
                if max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]),
                       abs(a[i + 2] - b[i + 2])) <= tolerance)
    return alike / (len(a) // 3)


class SplashVideoTest(unittest.TestCase):
    def test_format_and_length(self):
        s = probe(ARGS.video)
        self.assertEqual(s["codec_name"], "h264")
        self.assertEqual((s["width"], s["height"]), (1280, 720))
        self.assertGreaterEqual(float(s["duration"]), 2.0)
        self.assertLessEqual(float(s["duration"]), 3.0)

    def test_picture_animates(self):
        first, size = frame_digest(ARGS.video, 0.0)
        last, _ = frame_digest(ARGS.video, 2.3)
        self.assertEqual(size, 1280 * 720 * 3)
        self.assertNotEqual(first, last, "the first and last frames are the same picture")

    def test_backdrop_looks_like_the_first_frame(self):
        # The game's first frame comes before the video is open: it shows the
        # backdrop. Everything but the sun and the cloud should match.
        if not ARGS.game:
            self.skipTest("no game binary given (--game)")
        with tempfile.TemporaryDirectory() as work:
            shot = os.path.join(work, "first.png")
            subprocess.run([ARGS.game, "--headless", "--seconds", "0.1", "--data-dir",
                            os.path.join(work, "data"), "--screenshot", shot, "--at", "0"],
                           check=True, capture_output=True)
            backdrop = frame_rgb(shot)
        first = frame_rgb(ARGS.video, 0.0)
        self.assertEqual(len(backdrop), len(first))
        self.assertGreater(share_alike(backdrop, first), 0.95)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--video", required=True)
    parser.add_argument("--ffmpeg", required=True)
    parser.add_argument("--ffprobe", required=True)
    parser.add_argument("--game", help="the game binary, to check the splash's backdrop")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)
