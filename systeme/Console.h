// The Linux virtual terminals, as a program drawing on the frame buffer
// leaves them when it dies.
//
// SDL 1.2's frame buffer driver opens a free virtual terminal, asks the
// kernel to switch to it and waits until it is shown; then it puts the
// terminal in graphics mode, its keyboard in raw mode, and locks switching.
// It undoes all of this when it shuts down, but a process that dies without
// shutting it down (SIGKILL, a signal whose default ends the process, the
// kernel's out-of-memory killer, _Exit) leaves the shown terminal so. The
// kernel then ignores every switch, and the next browser waits for its own
// terminal for ever, the dead one's last frame on the screen.
//
// Caveats:
// - A terminal is taken for abandoned when no process but this one holds it
//   open, as /proc shows: in a container that sees only part of the
//   system's processes, one held from outside looks abandoned. Only the
//   frame buffer driver's case is handled (see reprendre), which excludes a
//   display server.

#pragma once

#include <sys/types.h>

#include <string>

namespace Console {

// Gives the shown virtual terminal back to the text console when a process
// that is gone left it in graphics mode under the kernel's own switching:
// text mode, the kernel's default keyboard mode where it was left raw, and
// switching unlocked, as the library itself leaves them when it shuts down.
// A terminal still held open by another process, or whose switches a
// process handles (a display server), is left alone. Done only where the
// library will draw on the frame buffer console: SDL_VIDEODRIVER is fbcon,
// or it and DISPLAY are both unset. Silent: without a virtual terminal, or
// without the right to change it (not root), nothing happens.
void reprendre();

// Whether a process other than this one holds the character device
// peripherique open, as the process table at proc (a /proc) shows.
// Processes that end meanwhile, or whose descriptors cannot be read, count
// as not holding it.
bool tenuAilleurs(dev_t peripherique, const std::string& proc = "/proc");

}  // namespace Console
