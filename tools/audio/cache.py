"""The per-clip cache of finished clips, keyed by everything that made them.

A clip's key is a hash of its recipe, of the source code of the modules that
produce its kind and of the external tools and data files used. A build makes
only the clips whose key has no entry yet; editing one word of the letters
table re-makes that word alone, editing the effects code re-makes the effects.
"""

import ast
import hashlib
import json
import os

# Source modules that decide the sound of each producer.
PRODUCER_MODULES = {
    "speech": ("speech.py", "audio.py", "produce.py"),
    "effect": ("sfx.py", "synth.py", "audio.py", "produce.py"),
    "music": ("composer.py", "music.py", "audio.py", "produce.py"),
}


def code_fingerprint(source):
    """The code of a module without its comments and docstrings.

    Rewording a comment then leaves the cache alone; any change to what
    the code does changes the fingerprint.
    """
    tree = ast.parse(source)
    for node in ast.walk(tree):
        body = getattr(node, "body", None)
        if (isinstance(body, list) and body and isinstance(body[0], ast.Expr)
                and isinstance(body[0].value, ast.Constant) and isinstance(body[0].value.value, str)):
            node.body = body[1:] or [ast.Pass()]
    return ast.dump(tree, include_attributes=False)


def source_digests(source_dir):
    """sha256 of the producing modules' code, per producer."""
    digests = {}
    for producer, modules in PRODUCER_MODULES.items():
        h = hashlib.sha256()
        for module in modules:
            with open(os.path.join(source_dir, module), encoding="utf-8") as f:
                h.update(module.encode() + b"\0" + code_fingerprint(f.read()).encode() + b"\0")
        digests[producer] = h.hexdigest()
    return digests


def clip_key(clip, target_lufs, digests, tool_identity):
    payload = json.dumps({"name": clip.name, "kind": clip.kind, "recipe": clip.recipe,
                          "target": target_lufs, "code": digests[clip.recipe["producer"]],
                          "tools": tool_identity}, sort_keys=True)
    return hashlib.sha256(payload.encode()).hexdigest()[:32]


class Cache:
    def __init__(self, directory):
        self.directory = directory
        os.makedirs(directory, exist_ok=True)

    def audio_path(self, key):
        return os.path.join(self.directory, key + ".ogg")

    def meta_path(self, key):
        return os.path.join(self.directory, key + ".json")

    def lookup(self, key):
        """The stored facts of a finished clip, or None."""
        try:
            with open(self.meta_path(key), encoding="utf-8") as f:
                meta = json.load(f)
        except (OSError, ValueError):
            return None
        return meta if os.path.exists(self.audio_path(key)) else None

    def store_meta(self, key, meta):
        """Records a clip whose audio is already at audio_path(key); written last."""
        temporary = self.meta_path(key) + ".tmp"
        with open(temporary, "w", encoding="utf-8") as f:
            json.dump(meta, f)
        os.replace(temporary, self.meta_path(key))

    def prune(self, keep):
        """Removes every entry whose key is not in `keep`."""
        for entry in os.listdir(self.directory):
            key = entry.split(".", 1)[0]
            path = os.path.join(self.directory, entry)
            if key not in keep and os.path.isfile(path):
                os.remove(path)
