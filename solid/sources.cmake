# The sources of this part of the module (paths from the project root).
list(APPEND NB_MODULE_SOURCES
  solid/cone_surface_reader.cpp
  solid/exploded_faces.cpp
  solid/explode_function.cpp
  solid/face_description.cpp
  solid/ras_function.cpp
  solid/result_chain.cpp
  solid/sat_export.cpp
  solid/sat_file_lock.cpp
  solid/curved_face_selection.cpp
  solid/edge_lines.cpp
  solid/seam_cut.cpp
  solid/seam_cut_steps.cpp
  solid/solid_copy.cpp
  solid/wedge_cut.cpp
)
