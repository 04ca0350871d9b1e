# The sources of this part of the module (paths from the project root).
list(APPEND NB_MODULE_SOURCES
  insertface/insert_face_arguments.cpp
  insertface/insert_face_choice.cpp
  insertface/insert_face_pick.cpp
  insertface/opposite_edge.cpp
  insertface/parallel_edge_search.cpp
  insertface/select_insert_face_function.cpp
  insertface/shared_edge_search.cpp
)
