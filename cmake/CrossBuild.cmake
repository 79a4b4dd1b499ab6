# A build for another system (cmake/*.cmake toolchains): the core, the batch tool and the tests
# on the target's own compiler. Only the header-only libraries come from the build machine, and
# only their own folders, so that none of its system headers enters the build.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})

# Package's target, from the build machine's header folders; find_package(Package) then takes
# the target as found.
function(use_host_headers package target config_dir)
    foreach(folder IN LISTS ARGN)
        get_filename_component(name ${folder} NAME)
        file(CREATE_LINK ${folder} ${host_headers}/${name} SYMBOLIC)
    endforeach()
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${host_headers})
    set(${package}_DIR ${config_dir} CACHE PATH "" FORCE)
endfunction()

use_host_headers(CLI11 CLI11::CLI11 /usr/share/cmake/CLI11 /usr/include/CLI)
use_host_headers(nlohmann_json nlohmann_json::nlohmann_json /usr/share/cmake/nlohmann_json
                 /usr/include/nlohmann)
use_host_headers(Eigen3 Eigen3::Eigen /usr/share/eigen3/cmake /usr/include/eigen3/Eigen)

# Debian's GoogleTest libraries are for the build machine; its sources build for the target, as
# GTest::gtest_main.
if(KESTRUM_TESTS)
    set(BUILD_GMOCK OFF CACHE BOOL "")
    set(INSTALL_GTEST OFF CACHE BOOL "")
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
