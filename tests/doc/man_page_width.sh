#!/bin/sh
# tests/doc/man_page_width.sh PAGE: renders the man page PAGE as `man` shows it in a terminal of
# 80 columns (MANWIDTH=80, UTF-8) and fails on every line wider than 80 characters. Skipped
# (status 77) where man is not installed (Debian: man-db).
set -u
page=$1
if ! command -v man >/dev/null 2>&1; then
    echo "man is not installed (Debian: man-db); the man page's width is not checked"
    exit 77
fi
export LC_ALL=C.UTF-8 MANWIDTH=80 MANPAGER=cat PAGER=cat
if ! shown=$(man -l "$page"); then
    echo "man could not render $page" >&2
    exit 1
fi
# A page that did not render at all must not pass for a narrow one.
if [ "$(printf '%s\n' "$shown" | wc -l)" -lt 10 ]; then
    echo "man rendered $page as fewer than 10 lines:" >&2
    printf '%s\n' "$shown" >&2
    exit 1
fi
wide=$(printf '%s\n' "$shown" | grep -nE '^.{81,}')
if [ -n "$wide" ]; then
    echo "Lines of $page wider than 80 columns at MANWIDTH=80 (line number: text):" >&2
    printf '%s\n' "$wide" >&2
    exit 1
fi
echo "$page: every line fits 80 columns"
