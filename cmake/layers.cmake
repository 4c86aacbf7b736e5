# vantor_layer(NAME [DIR folder] [DEPS layer...])
# One layer is one folder of src/: a static library vantor_NAME of every .cpp in it. Its tests,
# every .cpp in the folder of the same name under tests/, become the executable NAME_tests.
# DEPS names exactly the layers whose headers the layer's files include, each listed before it
# (cmake/check_layers.cmake checks that in `make test`).
set(VANTOR_LAYERS "" CACHE INTERNAL "")
function(vantor_layer name)
    cmake_parse_arguments(L "" "DIR" "DEPS" ${ARGN})
    if(NOT L_DIR)
        set(L_DIR ${name})
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${L_DIR}/*.cpp)
    # A main.cpp is a program's entry point (src/app/main.cpp is the vantor executable's), never
    # part of the layer's library, which the tests link with their own main.
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    # A layer of headers only (fatal) is an interface library.
    if(sources)
        add_library(vantor_${name} STATIC ${sources})
        set(scope PUBLIC)
    else()
        add_library(vantor_${name} INTERFACE)
        set(scope INTERFACE)
    endif()
    target_include_directories(vantor_${name} ${scope} ${PROJECT_SOURCE_DIR}/src)
    foreach(dep IN LISTS L_DEPS)
        target_link_libraries(vantor_${name} ${scope} vantor_${dep})
    endforeach()
    list(JOIN L_DEPS "," deps)
    set(VANTOR_LAYERS ${VANTOR_LAYERS} "${name}:${L_DIR}:${deps}" CACHE INTERNAL "")
endfunction()
