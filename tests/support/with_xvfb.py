#!/usr/bin/env python3
"""Runs a command on a virtual display server of its own and exits with its status.

    with_xvfb.py WIDTHxHEIGHT COMMAND [ARG ...]

Xvfb picks a free display number itself and writes it to a pipe (-displayfd), so tests
that run side by side never race for one number, as `xvfb-run -a` does when two start at
once. The server listens on its local socket only, is never reset (by default an X
server resets when its last client leaves, and a window test that connects during that
reset finds no display) and is stopped by its pid.
"""
import os
import select
import signal
import subprocess
import sys
import tempfile
import time

START_SECONDS = 60  # a loaded two-core machine running eight tests at once


def main():
    if len(sys.argv) < 3 or "x" not in sys.argv[1]:
        sys.exit("usage: with_xvfb.py WIDTHxHEIGHT COMMAND [ARG ...]")
    size, command = sys.argv[1], sys.argv[2:]
    read_end, write_end = os.pipe()
    # A file, not a pipe: a server that says much while the test runs must not block on it.
    log = tempfile.TemporaryFile()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{size}x24", "-nolisten", "tcp",
                               "-noreset"], pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=log)
    os.close(write_end)
    try:
        display = read_display(read_end, log)
        env = dict(os.environ, DISPLAY=f":{display}")
        env.pop("WAYLAND_DISPLAY", None)
        status = subprocess.call(command, env=env)
        if status != 0:
            log.seek(0)
            said = log.read().decode(errors="replace").strip().splitlines()[-5:]
            alive = "running" if server.poll() is None else f"stopped ({server.returncode})"
            print(f"with_xvfb.py: the command ended with {status}; Xvfb on :{display} is {alive}" +
                  "".join("\n  Xvfb: " + line for line in said), file=sys.stderr)
        return status
    finally:
        os.close(read_end)
        if server.poll() is None:
            server.send_signal(signal.SIGTERM)
            try:
                server.wait(timeout=10)
            except subprocess.TimeoutExpired:
                server.kill()
                server.wait()


def read_display(read_end, log):
    """The display number Xvfb writes once it accepts clients."""
    text = b""
    deadline = time.monotonic() + START_SECONDS
    while not text.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0:
            sys.exit(f"with_xvfb.py: Xvfb gave no display within {START_SECONDS} s")
        ready, _, _ = select.select([read_end], [], [], left)
        if not ready:
            continue
        chunk = os.read(read_end, 16)
        if not chunk:
            log.seek(0)
            why = log.read().decode(errors="replace").strip().splitlines()[-3:]
            sys.exit("with_xvfb.py: Xvfb stopped before it gave a display: " + " / ".join(why))
        text += chunk
    return int(text.strip())


if __name__ == "__main__":
    sys.exit(main())
