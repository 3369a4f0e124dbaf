#!/usr/bin/env bash
# Runs Wine's 64-bit loader with the address layout of the process fixed.
# The loader stands at a fixed address and, without Wine's preloader (not
# packaged here), maps the shared user data at 0x7ffe0000 only after the
# system has placed the loader's heap: where the heap is placed at random
# over a gigabyte, it now and then lies there, and the program ends at once
# with nothing written ("failed to map the shared user data"). Without
# randomization the heap follows the loader, far below.
loader=/usr/lib/wine/wine64
if setarch x86_64 -R true 2> /dev/null; then
  exec setarch x86_64 -R "$loader" "$@"
fi
exec "$loader" "$@"
