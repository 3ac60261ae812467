#!/usr/bin/env python3
"""Builds every clip the game plays: speech, sound effects and music.

    build_audio.py --letters content/data/letters.json --out BUILD/assets/audio
                   --cache BUILD/tools/audio-cache --festival PATH --sox PATH
                   --ffmpeg PATH --fluidsynth PATH --soundfont PATH
                   [--emoji-font PATH] [--jobs N]

Clips are made in parallel and kept in the cache under a key of everything
that decides them, so only new or changed clips are made. The finished clips
are copied into the output folder with the manifest (manifest.json) beside
them; files that no longer belong to any clip are removed.
"""

import argparse
import concurrent.futures
import filecmp
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "audio"))

import cache  # noqa: E402
import clips  # noqa: E402
import emoji_font  # noqa: E402
import letters  # noqa: E402
import manifest  # noqa: E402
import produce  # noqa: E402

# Rough cost of a clip (seconds of work), to start the slow ones first.
COST = {"music": 12.0, "instruction": 2.0, "word": 1.0, "letter": 1.0, "effect": 0.8}


def parse_args(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--letters", required=True, help="the letters table (JSON)")
    parser.add_argument("--out", required=True, help="output folder (assets/audio)")
    parser.add_argument("--cache", required=True, help="folder of the clip cache")
    for tool in ("festival", "sox", "ffmpeg", "fluidsynth", "soundfont"):
        parser.add_argument("--" + tool, required=True)
    parser.add_argument("--emoji-font", help="colour emoji font to check the table's pictures against")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    return parser.parse_args(argv)


def load_entries(args):
    code_points = emoji_font.read_code_points(args.emoji_font) if args.emoji_font else None
    return letters.load(args.letters, code_points)


def plan(all_clips, store, tools):
    """Pairs each clip with its cache key; returns (all keys, clips to make)."""
    digests = cache.source_digests(os.path.join(os.path.dirname(os.path.abspath(__file__)), "audio"))
    identity = [tools.festival, tools.sox, tools.ffmpeg, tools.fluidsynth, tools.soundfont]
    keys = {c.name: cache.clip_key(c, clips.TARGET_LUFS[c.kind], digests, identity) for c in all_clips}
    missing = [c for c in all_clips if store.lookup(keys[c.name]) is None]
    missing.sort(key=lambda c: -COST[c.kind])
    return keys, missing


def make_missing(missing, keys, store, tools, jobs):
    failures = []
    with concurrent.futures.ProcessPoolExecutor(max_workers=max(1, jobs)) as pool:
        futures = {pool.submit(produce.make, c, clips.TARGET_LUFS[c.kind], tools,
                               store.audio_path(keys[c.name])): c for c in missing}
        for future in concurrent.futures.as_completed(futures):
            clip = futures[future]
            try:
                store.store_meta(keys[clip.name], future.result())
            except Exception as err:  # report every failed clip, not just the first
                failures.append("%s (%s): %s" % (clip.name, clip.kind, err))
    return failures


def publish(all_clips, keys, store, out):
    """Copies the clips into the output folder and removes stale files."""
    kept = set()
    for clip in all_clips:
        target = os.path.join(out, clip.file)
        kept.add(os.path.normpath(target))
        os.makedirs(os.path.dirname(target), exist_ok=True)
        source = store.audio_path(keys[clip.name])
        if not os.path.exists(target) or not filecmp.cmp(source, target, shallow=False):
            shutil.copyfile(source, target)
    for folder in set(clips.FOLDERS.values()):
        directory = os.path.join(out, folder)
        for entry in os.listdir(directory) if os.path.isdir(directory) else []:
            path = os.path.normpath(os.path.join(directory, entry))
            if path not in kept and os.path.isfile(path):
                os.remove(path)
    return [manifest.entry(c, store.lookup(keys[c.name])) for c in all_clips]


def main(argv):
    args = parse_args(argv)
    started = time.monotonic()
    try:
        all_clips = clips.vocabulary(load_entries(args))
    except (letters.TableError, ValueError, OSError) as err:
        print("error: %s: %s" % (args.letters, err), file=sys.stderr)
        return 1
    tools = produce.Tools(args.festival, args.sox, args.ffmpeg, args.fluidsynth, args.soundfont)
    store = cache.Cache(args.cache)
    keys, missing = plan(all_clips, store, tools)
    failures = make_missing(missing, keys, store, tools, args.jobs)
    if failures:
        print("error: %d clip(s) could not be made:\n  %s" % (len(failures), "\n  ".join(failures)),
              file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    entries = publish(all_clips, keys, store, args.out)
    manifest.write(os.path.join(args.out, "manifest.json"), entries)
    store.prune(set(keys.values()))
    size = sum(os.path.getsize(os.path.join(args.out, c.file)) for c in all_clips)
    made = len(missing)
    print("audio: %d clips (%d made, %d cached), %.1f MB, %.1f s"
          % (len(all_clips), made, len(all_clips) - made, size / 1e6, time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
