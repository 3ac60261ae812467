"""Checks the splash video the engine renders at build time: an H.264 file of
1280x720 lasting 2-3 seconds whose picture changes (the title animates in)."""

import argparse
import hashlib
import json
import subprocess
import sys
import unittest

ARGS = None


def probe(path):
    out = subprocess.run(
        [ARGS.ffprobe, "-v", "error", "-select_streams", "v:0", "-show_entries",
         "stream=codec_name,width,height,duration", "-of", "json", path],
        check=True, capture_output=True, text=True).stdout
    return json.loads(out)["streams"][0]


def frame_digest(path, seconds):
    raw = subprocess.run(
        [ARGS.ffmpeg, "-v", "error", "-ss", str(seconds), "-i", path, "-frames:v", "1",
         "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
        check=True, capture_output=True).stdout
    return hashlib.sha256(raw).hexdigest(), len(raw)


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


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--video", required=True)
    parser.add_argument("--ffmpeg", required=True)
    parser.add_argument("--ffprobe", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)
