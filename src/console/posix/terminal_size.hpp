#pragma once
// The terminal's size in rows and columns, where libtinfo keeps it: setupterm sets it, the
// terminal's owner keeps it up to date after each resize, the frame writer reads it.

extern "C" {
extern int LINES;
extern int COLS;
}
