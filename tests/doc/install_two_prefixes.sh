#!/bin/sh
# tests/doc/install_two_prefixes.sh SOURCE BUILD: what `make install` and `make uninstall` do,
# with two copies: one "system-wide" (DESTDIR=root, PREFIX=/usr/local, as a staged
# `sudo make install`) and one in a home folder (PREFIX=home/.local). Each is listed in its own
# manifest, an earlier install's leftover list in the build folder is no obstacle, and
# uninstalling one prefix removes that copy and no other.
set -eu
source=$1
build=$2
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
files="bin/vantor bin/vantor-demo-folder share/man/man1/vantor.1.gz share/man/man1/vantor-demo-folder.1.gz"

fail() {
    echo "FAILED: $*" >&2
    exit 1
}
install_into() {  # DESTDIR PREFIX
    cmake -DBUILD="$build" -DDESTDIR="$1" -DPREFIX="$2" -P "$source/cmake/install.cmake" >/dev/null
}
uninstall_from() {  # DESTDIR PREFIX
    cmake -DBUILD="$build" -DDESTDIR="$1" -DPREFIX="$2" -P "$source/cmake/uninstall.cmake" >/dev/null
}
expect_copy() {  # FOLDER there|gone
    for f in $files; do
        if [ "$2" = there ] && [ ! -f "$1/$f" ]; then fail "$1/$f is missing"; fi
        if [ "$2" = gone ] && [ -e "$1/$f" ]; then fail "$1/$f is still there"; fi
    done
}

system="$tmp/root/usr/local"
home="$tmp/home/.local"
install_into "$tmp/root" /usr/local
expect_copy "$system" there
# What a `sudo make install` of an older Makefile left: a list the user cannot write.
rm -f "$build/install_manifest.txt"
: > "$build/install_manifest.txt"
chmod 0444 "$build/install_manifest.txt"
install_into "" "$home"
expect_copy "$home" there
[ "$(ls "$build/install-manifests" | wc -l)" -ge 2 ] || fail "not one manifest per prefix"

uninstall_from "" "$home"
expect_copy "$home" gone
expect_copy "$system" there
if uninstall_from "" "$home" 2>/dev/null; then fail "a second uninstall of $home found a list"; fi
expect_copy "$system" there

uninstall_from "$tmp/root" /usr/local
expect_copy "$system" gone
echo "two prefixes installed and uninstalled, each on its own"
