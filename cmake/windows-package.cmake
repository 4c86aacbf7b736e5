# The players' download (`make windows-package`): build-windows/vantor-<version>-windows-x64.zip
# with one folder of the same name, holding vantor.exe (stripped; it links its runtime
# statically, cmake/mingw-w64.cmake), README.txt, START.txt (where to start it, in German and
# English) and LICENSE.txt, the texts with Windows line ends. The zip is made anew by
# cmake/windows-zip.cmake whenever vantor.exe or one of the texts changes.
# .ci/windows-package-check unpacks it and tries it under wine.
set(VANTOR_PACKAGE_NAME vantor-${PROJECT_VERSION}-windows-x64)
set(VANTOR_PACKAGE_ZIP ${CMAKE_BINARY_DIR}/${VANTOR_PACKAGE_NAME}.zip)
set(VANTOR_PACKAGE_TEXTS ${PROJECT_SOURCE_DIR}/packaging/windows/README.txt
    ${PROJECT_SOURCE_DIR}/packaging/windows/START.txt
    ${PROJECT_SOURCE_DIR}/packaging/windows/LICENSE-runtime.txt ${PROJECT_SOURCE_DIR}/LICENSE)
add_custom_command(
    OUTPUT ${VANTOR_PACKAGE_ZIP}
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:vantor> -DSTRIP=${CMAKE_STRIP}
            -DSOURCE=${PROJECT_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
            -DNAME=${VANTOR_PACKAGE_NAME} -DWORK=${CMAKE_BINARY_DIR}/package
            -DZIP=${VANTOR_PACKAGE_ZIP} -P ${PROJECT_SOURCE_DIR}/cmake/windows-zip.cmake
    DEPENDS vantor ${VANTOR_PACKAGE_TEXTS} ${PROJECT_SOURCE_DIR}/cmake/windows-zip.cmake
    COMMENT "The players' download: ${VANTOR_PACKAGE_NAME}.zip"
    VERBATIM)
add_custom_target(windows-package DEPENDS ${VANTOR_PACKAGE_ZIP})
