# The sources of this part of the module (paths from the project root).
list(APPEND NB_MODULE_SOURCES
  seamcut/curved_face_selection.cpp
  seamcut/edge_lines.cpp
  seamcut/seam_cut_steps.cpp
  seamcut/solid_copy.cpp
  seamcut/wedge_cut.cpp
  seamcut/wj_function.cpp
)
