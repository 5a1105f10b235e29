# Compiler flags shared by every target of the project.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wall -Wextra -Wshadow=local -Wnon-virtual-dtor)
else()
  add_compile_options(-Wall -Wextra -Wshadow-uncaptured-local -Wnon-virtual-dtor)
endif()
if(SNACK_WERROR)
  add_compile_options(-Werror)
endif()

if(SNACK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
