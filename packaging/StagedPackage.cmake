# The Debian package as the tests see it: the test package_deb builds it into
# QUILLMERE_PACKAGE_DIR and unpacks it (dpkg-deb -x) into
# QUILLMERE_STAGING_DIR, so that the programs can be run from
# QUILLMERE_STAGING_DIR/usr/bin.
#
#   include(${CMAKE_SOURCE_DIR}/packaging/StagedPackage.cmake)
#   quillmere_staged_test(NAME my_test [AS_INSTALLED] COMMAND my-script.sh ...)
#
# adds a test that runs after package_deb, with the environment variable
# QUILLMERE_STAGING naming the unpacked package's root folder. With
# AS_INSTALLED the command runs where the package's usr folder is mounted as
# /opt/quillmere (named by QUILLMERE_INSTALLED), a system program folder, so
# the programs behave as installed ones (see tests/run-installed.sh).

set(QUILLMERE_PACKAGE_DIR ${CMAKE_BINARY_DIR}/test-tmp/package)
set(QUILLMERE_STAGING_DIR ${CMAKE_BINARY_DIR}/test-tmp/package/staging)

function(quillmere_staged_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "AS_INSTALLED" "NAME" "COMMAND")
  set(command ${arg_COMMAND})
  if(arg_AS_INSTALLED)
    set(command ${CMAKE_SOURCE_DIR}/packaging/tests/run-installed.sh ${command})
  endif()
  add_test(NAME ${arg_NAME} COMMAND ${command})
  set_tests_properties(${arg_NAME} PROPERTIES
    FIXTURES_REQUIRED quillmere_deb
    TIMEOUT 300
    ENVIRONMENT "QUILLMERE_STAGING=${QUILLMERE_STAGING_DIR}")
endfunction()
