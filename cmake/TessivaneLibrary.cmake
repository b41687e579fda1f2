# The control libraries and their hosting layer are shared with other
# programs: each is a versioned shared library that exports only what its
# headers mark, installs its public headers, a CMake package and a
# pkg-config file.
include(GNUInstallDirs)
include(GenerateExportHeader)
include(CMakePackageConfigHelpers)

# The public libraries go where the system's loader and build tools look:
# Debian's multiarch folder (lib/x86_64-linux-gnu, also under /usr/local),
# whatever prefix was given when configuring.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(TESSIVANE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE})
else()
  set(TESSIVANE_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR})
endif()
# Where the installed CMake packages and pkg-config files live.
set(TESSIVANE_CMAKE_PACKAGE_DIR ${TESSIVANE_INSTALL_LIBDIR}/cmake)
set(TESSIVANE_PKGCONFIG_DIR ${TESSIVANE_INSTALL_LIBDIR}/pkgconfig)
# The install components: the libraries alone (what a program needs to run),
# and what building against them needs.
set(TESSIVANE_RUNTIME_COMPONENT libraries)
set(TESSIVANE_DEVELOPMENT_COMPONENT development)

# tessivane_public_library(TARGET
#     PACKAGE <CMake package and namespace>  PKGCONFIG <pkg-config name>
#     EXPORT_BASE <macro prefix>  BUILD_SYMBOL <defined while building>
#     INCLUDE_ROOT <folder under include/ that goes on the include path, or empty>
#     HEADER_FOLDER <folder the headers are included by>
#     HEADERS <public headers>  DESCRIPTION <one line>
#     DEPENDS <CMake packages it needs>  REQUIRES <pkg-config packages it needs>)
function(tessivane_public_library target)
  cmake_parse_arguments(PARSE_ARGV 1 arg ""
    "PACKAGE;PKGCONFIG;EXPORT_BASE;BUILD_SYMBOL;INCLUDE_ROOT;HEADER_FOLDER;DESCRIPTION"
    "HEADERS;DEPENDS;REQUIRES")
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated)
  string(TOLOWER ${arg_EXPORT_BASE} export_file)
  set(export_header ${generated}/${arg_HEADER_FOLDER}/${export_file}_export.h)

  # Only the marked classes and functions are exported; the rest stays
  # inside the library, free to change without breaking a program.
  set_target_properties(${target} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    DEFINE_SYMBOL ${arg_BUILD_SYMBOL}
    EXPORT_NAME ${arg_PACKAGE}
    # An installed tree finds its sibling libraries wherever it is unpacked.
    INSTALL_RPATH "$ORIGIN")
  generate_export_header(${target} BASE_NAME ${arg_EXPORT_BASE} EXPORT_FILE_NAME ${export_header})
  add_library(${arg_PACKAGE}::${arg_PACKAGE} ALIAS ${target})

  set(include_dir ${CMAKE_INSTALL_INCLUDEDIR})
  if(arg_INCLUDE_ROOT)
    set(include_dir ${CMAKE_INSTALL_INCLUDEDIR}/${arg_INCLUDE_ROOT})
  endif()
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<BUILD_INTERFACE:${generated}>
    $<INSTALL_INTERFACE:${include_dir}>)

  install(TARGETS ${target} EXPORT ${arg_PACKAGE}Targets
    LIBRARY DESTINATION ${TESSIVANE_INSTALL_LIBDIR}
      COMPONENT ${TESSIVANE_RUNTIME_COMPONENT}
      NAMELINK_COMPONENT ${TESSIVANE_DEVELOPMENT_COMPONENT})
  # The reference is made from the same headers.
  list(TRANSFORM arg_HEADERS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE public_headers)
  set_target_properties(${target} PROPERTIES TESSIVANE_PUBLIC_HEADERS "${public_headers}")
  install(FILES ${arg_HEADERS} ${export_header}
    DESTINATION ${include_dir}/${arg_HEADER_FOLDER}
    COMPONENT ${TESSIVANE_DEVELOPMENT_COMPONENT})

  # The CMake package: the imported target and what it needs found first.
  set(package_dir ${TESSIVANE_CMAKE_PACKAGE_DIR}/${arg_PACKAGE})
  install(EXPORT ${arg_PACKAGE}Targets NAMESPACE ${arg_PACKAGE}:: DESTINATION ${package_dir}
    COMPONENT ${TESSIVANE_DEVELOPMENT_COMPONENT})
  set(TESSIVANE_PACKAGE ${arg_PACKAGE})
  set(TESSIVANE_PACKAGE_DEPENDENCIES "")
  foreach(dependency ${arg_DEPENDS})
    string(APPEND TESSIVANE_PACKAGE_DEPENDENCIES
           "find_dependency(${dependency} ${PROJECT_VERSION} EXACT)\n")
  endforeach()
  set(config ${CMAKE_CURRENT_BINARY_DIR}/${arg_PACKAGE}Config.cmake)
  set(config_version ${CMAKE_CURRENT_BINARY_DIR}/${arg_PACKAGE}ConfigVersion.cmake)
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/PackageConfig.cmake.in ${config}
    INSTALL_DESTINATION ${package_dir})
  write_basic_package_version_file(${config_version} COMPATIBILITY SameMajorVersion)
  install(FILES ${config} ${config_version} DESTINATION ${package_dir}
    COMPONENT ${TESSIVANE_DEVELOPMENT_COMPONENT})

  # The pkg-config file names the prefix of the install that writes it (the
  # package's /usr, or cmake --install's --prefix).
  get_target_property(library_name ${target} OUTPUT_NAME)
  if(NOT library_name)
    set(library_name ${target})
  endif()
  list(JOIN arg_REQUIRES ", " requires)
  set(pc_template ${PROJECT_SOURCE_DIR}/cmake/library.pc.in)
  install(CODE "
    set(TESSIVANE_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    set(TESSIVANE_PC_LIBDIR \"${TESSIVANE_INSTALL_LIBDIR}\")
    set(TESSIVANE_PC_INCLUDEDIR \"${include_dir}\")
    set(TESSIVANE_PC_NAME \"${arg_PACKAGE}\")
    set(TESSIVANE_PC_DESCRIPTION \"${arg_DESCRIPTION}\")
    set(TESSIVANE_PC_VERSION \"${PROJECT_VERSION}\")
    set(TESSIVANE_PC_REQUIRES \"${requires}\")
    set(TESSIVANE_PC_LIBRARY \"${library_name}\")
    set(pc \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TESSIVANE_PKGCONFIG_DIR}/${arg_PKGCONFIG}.pc\")
    message(STATUS \"Installing: \${pc}\")
    configure_file(\"${pc_template}\" \"\${pc}\" @ONLY)
    file(CHMOD \"\${pc}\" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  " COMPONENT ${TESSIVANE_DEVELOPMENT_COMPONENT})
endfunction()
