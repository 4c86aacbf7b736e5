// The ncursesw terminal backend: to be written.
