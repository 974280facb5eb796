# SPDX-License-Identifier: MIT
# One game: its model as a library of its own (it builds and is tested without any
# scene or engine), and its screens and scene layouts on top of it with the scene
# registration game<N>/Game<N>Scenes.cpp. orvalis_game(game2 Game2) makes
# orv_game2_model and orv_game2.
function(orvalis_game dir prefix)
  file(GLOB model CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/model/*.cpp)
  add_library(orv_${dir}_model STATIC ${model})
  target_link_libraries(orv_${dir}_model PUBLIC orv_platform)

  file(GLOB screens CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/screens/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/scenes/*.cpp)
  add_library(orv_${dir} STATIC ${screens} ${CMAKE_CURRENT_SOURCE_DIR}/${prefix}Scenes.cpp)
  target_link_libraries(orv_${dir} PUBLIC orv_${dir}_model orv_shell)
  # Whoever runs the scenes (the app, the scene-driver tests, the benchmark) needs a back end.
  if(TARGET orv_backend_sdl)
    target_link_libraries(orv_${dir} PUBLIC orv_backend_sdl)
  endif()
endfunction()
