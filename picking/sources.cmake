# The sources of this part of the module (paths from the project root).
list(APPEND NB_MODULE_SOURCES
  picking/edge_kind.cpp
  picking/edge_picking.cpp
  picking/face_picking.cpp
  picking/highlighting.cpp
  picking/selection_argument.cpp
  picking/solid_edge.cpp
  picking/subentity_query.cpp
)
