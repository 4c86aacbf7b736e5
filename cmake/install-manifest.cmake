# The list of the files that `make install` put under one DESTDIR and PREFIX, kept in the build
# folder as install-manifests/<prefix>-<hash>.txt: each prefix has its own, so a second install
# elsewhere (`make install PREFIX=~/.local` after `sudo make install`) neither trips over the
# first one's list nor replaces it, and `make uninstall PREFIX=...` removes that copy alone.
# Included by cmake/install.cmake and cmake/uninstall.cmake.
function(vantor_install_manifest build destdir prefix out)
    get_filename_component(prefix "${prefix}" ABSOLUTE)
    set(where "${destdir}${prefix}")
    string(MAKE_C_IDENTIFIER "${where}" name)
    string(SHA1 hash "${where}")  # "/a_b" and "/a/b" read alike in the name
    string(SUBSTRING "${hash}" 0 8 hash)
    set(${out} "${build}/install-manifests/${name}-${hash}.txt" PARENT_SCOPE)
endfunction()
