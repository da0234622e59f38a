#!/usr/bin/env python3
"""Sends scripting commands to a running Audacity through mod-script-pipe.

Usage: audacity_pipe.py 'Command: Arg=Value' ...   (one reply printed per command)
Each reply ends with a "BatchCommand finished: OK|Failed!" line; the exit
status is 1 when any command did not finish OK or no reply came in time.
"""
import os
import select
import sys
import time

UID = os.getuid()
TO_PIPE = f"/tmp/audacity_script_pipe.to.{UID}"
FROM_PIPE = f"/tmp/audacity_script_pipe.from.{UID}"


def send(to_file, from_fd, command, timeout):
    to_file.write(command + "\n")
    to_file.flush()
    reply, buf, deadline = [], b"", time.monotonic() + timeout
    while time.monotonic() < deadline:
        ready, _, _ = select.select([from_fd], [], [], 0.2)
        if not ready:
            continue
        chunk = os.read(from_fd, 65536)
        if not chunk:
            time.sleep(0.05)
            continue
        buf += chunk
        text = buf.decode("utf-8", "replace")
        if "BatchCommand finished:" in text and text.endswith("\n\n"):
            return text, "BatchCommand finished: OK" in text
    return buf.decode("utf-8", "replace") + "\n(no complete reply in time)\n", False


def connect(deadline):
    """Opens both pipes once Audacity listens on them. Audacity may make its
    pipes anew while it starts, so a writer end is only taken when a reader
    is already there (a non-blocking open fails with ENXIO until then)."""
    while time.monotonic() < deadline:
        try:
            fd = os.open(TO_PIPE, os.O_WRONLY | os.O_NONBLOCK)
        except OSError:
            time.sleep(0.2)
            continue
        os.set_blocking(fd, True)
        return os.fdopen(fd, "w"), os.open(FROM_PIPE, os.O_RDONLY)
    return None, None


def main(commands):
    timeout = float(os.environ.get("AUDACITY_PIPE_TIMEOUT", "120"))
    start_deadline = time.monotonic() + 60
    to_file, from_fd = connect(start_deadline)
    if to_file is None:
        print(f"no reader on {TO_PIPE}: is Audacity running with mod-script-pipe enabled?")
        return 1
    ok_all = True
    for n, command in enumerate(commands):
        # the first command may have gone to pipes that Audacity then replaced
        first = n == 0
        reply, ok = send(to_file, from_fd, command, 10 if first else timeout)
        while first and not ok and "BatchCommand finished" not in reply and time.monotonic() < start_deadline:
            to_file.close()
            os.close(from_fd)
            to_file, from_fd = connect(start_deadline)
            if to_file is None:
                break
            reply, ok = send(to_file, from_fd, command, 10)
        print(f">>> {command}\n{reply}", end="", flush=True)
        ok_all &= ok
    return 0 if ok_all else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
