#!/usr/bin/python3
"""Writes a folder that any static web host can serve as the app's catalogue.

    /usr/bin/python3 tools/catalogue/publish.py --out DIR (--key FILE | --key-env VAR)
        [--assets DIR] [--version N] [--expires-days D] [--extra-mods N]
    /usr/bin/python3 tools/catalogue/publish.py --new-key FILE

The folder holds catalogue.json (the bundled document with a new version and expiry),
catalogue.json.sig (its detached Ed25519 signature, 128 hex digits) and files/<sha256> for
every file the document names. The signing key is a file or an environment variable that
holds the 32-byte Ed25519 seed as 64 hex digits; it is named here and never committed.
Without a key the folder is written unsigned, which the app refuses.
"""
import argparse
import copy
import json
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import document  # noqa: E402

from cryptography.hazmat.primitives import serialization  # noqa: E402
from cryptography.hazmat.primitives.asymmetric.ed25519 import Ed25519PrivateKey  # noqa: E402

SIGNATURE = document.DOCUMENT + ".sig"


class PublishError(Exception):
    pass


def read_seed(text, where):
    digits = text.strip()
    try:
        seed = bytes.fromhex(digits)
    except ValueError:
        seed = b""
    if len(seed) != 32:
        raise PublishError(f"{where}: a signing key is 64 hex digits (an Ed25519 seed)")
    return Ed25519PrivateKey.from_private_bytes(seed)


def public_hex(key):
    return key.public_key().public_bytes(serialization.Encoding.Raw, serialization.PublicFormat.Raw).hex()


def load_key(key_file=None, key_env=None):
    if key_file:
        with open(key_file, encoding="ascii") as handle:
            return read_seed(handle.read(), key_file)
    if key_env:
        if key_env not in os.environ:
            raise PublishError(f"the variable {key_env} is not set")
        return read_seed(os.environ[key_env], "$" + key_env)
    return None


def new_key(path):
    key = Ed25519PrivateKey.generate()
    seed = key.private_bytes(serialization.Encoding.Raw, serialization.PrivateFormat.Raw,
                             serialization.NoEncryption())
    descriptor = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
    with os.fdopen(descriptor, "w", encoding="ascii") as handle:
        handle.write(seed.hex() + "\n")
    return public_hex(key)


def with_extra_mods(doc, count):
    """`count` more mods, copies of the first that share its files (the bench's large catalogue)."""
    if count and doc["mods"]:
        first = doc["mods"][0]
        for n in range(1, count + 1):
            item = copy.deepcopy(first)
            item["id"] = f"{first['id']}-{n}"
            doc["mods"].append(item)
    return doc


def sign(data, key):
    return key.sign(data).hex() + "\n"


def write_file(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = path + ".tmp"
    with open(temporary, "wb") as handle:
        handle.write(data)
    os.chmod(temporary, 0o644)
    os.replace(temporary, path)


def publish(assets, out, key, version=None, expires_days=30, extra_mods=0, now=None):
    """Writes the folder; answers the document written."""
    now = int(time.time() if now is None else now)
    with open(os.path.join(assets, "catalogue", document.DOCUMENT), encoding="utf-8") as handle:
        doc = json.load(handle)
    doc["version"] = now if version is None else version
    doc["expires"] = now + int(expires_days * 86400)
    with_extra_mods(doc, extra_mods)
    for path, entry in document.every_file(doc):
        target = os.path.join(out, "files", entry["sha256"])
        if not os.path.exists(target):
            with open(os.path.join(assets, path), "rb") as handle:
                write_file(target, handle.read())
    data = document.encode(doc)
    # The signature first: a host that serves the folder mid-write never pairs a new
    # document with no signature; an old signature over a new document is refused.
    if key is not None:
        write_file(os.path.join(out, SIGNATURE), sign(data, key).encode("ascii"))
    elif os.path.exists(os.path.join(out, SIGNATURE)):
        os.remove(os.path.join(out, SIGNATURE))
    write_file(os.path.join(out, document.DOCUMENT), data)
    return doc


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.normpath(os.path.join(HERE, "..", "..", "assets")))
    parser.add_argument("--out")
    parser.add_argument("--key", help="a file holding the signing key")
    parser.add_argument("--key-env", help="an environment variable holding the signing key")
    parser.add_argument("--new-key", help="write a new signing key to this file and print its public key")
    parser.add_argument("--version", type=int, help="the document's version (default: the time in seconds)")
    parser.add_argument("--expires-days", type=float, default=30)
    parser.add_argument("--extra-mods", type=int, default=0)
    args = parser.parse_args(argv)
    try:
        if args.new_key:
            print(new_key(args.new_key))
            return 0
        if not args.out:
            raise PublishError("--out DIR is needed")
        key = load_key(args.key, args.key_env)
        doc = publish(args.assets, args.out, key, args.version, args.expires_days, args.extra_mods)
    except (PublishError, OSError) as error:
        print(f"publish: {error}", file=sys.stderr)
        return 1
    state = f"signed by {public_hex(key)}" if key else "UNSIGNED (name a key with --key or --key-env)"
    print(f"publish: version {doc['version']}, {len(doc['mods'])} mods, {len(doc['skins'])} skins in {args.out}, {state}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
