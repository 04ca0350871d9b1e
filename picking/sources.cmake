# The sources of this part of the module (paths from the project root).
list(APPEND NB_MODULE_SOURCES
  picking/edge_kind.cpp
  picking/getsubent_function.cpp
  picking/highlight_function.cpp
  picking/select_edge_function.cpp
  picking/select_face_function.cpp
  picking/selection_argument.cpp
  picking/solidedge_function.cpp
)
