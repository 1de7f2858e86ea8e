# The desktop entry and the icon, drawn at build time at the hicolor sizes.
# Included by the window build, since only a windowed game wants them.
include_guard(GLOBAL)
include(GNUInstallDirs)

add_executable(skyhop_icon_gen ${CMAKE_CURRENT_LIST_DIR}/IconGen.cpp)
target_link_libraries(skyhop_icon_gen PRIVATE PkgConfig::STB skyhop_warnings)

set(skyhop_icon_dir ${CMAKE_BINARY_DIR}/icons)
set(skyhop_icon_sizes 16 22 24 32 48 64 128 256)
set(skyhop_icon_files)
foreach(size IN LISTS skyhop_icon_sizes)
  list(APPEND skyhop_icon_files ${skyhop_icon_dir}/hicolor/${size}x${size}/apps/skyhop.png)
endforeach()
add_custom_command(OUTPUT ${skyhop_icon_files}
  COMMAND skyhop_icon_gen ${skyhop_icon_dir} ${skyhop_icon_sizes}
  DEPENDS skyhop_icon_gen
  COMMENT "Drawing the Skyhop icon")
add_custom_target(skyhop_icons ALL DEPENDS ${skyhop_icon_files})

install(DIRECTORY ${skyhop_icon_dir}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/skyhop.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
