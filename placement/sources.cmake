# The sources of this part of the module (paths from the project root).
list(APPEND NB_MODULE_SOURCES
  placement/arc_frame.cpp
  placement/edge_geometry.cpp
  placement/edge_highlight.cpp
  placement/face_paths.cpp
  placement/frame_steps.cpp
  placement/opposite_face.cpp
  placement/placement_frame.cpp
  placement/select_placement_function.cpp
  placement/two_edge_frame.cpp
)
