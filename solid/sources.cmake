# The sources of this part of the module (paths from the project root).
list(APPEND NB_MODULE_SOURCES
  solid/cone_surface_reader.cpp
  solid/distinct_points.cpp
  solid/explode_function.cpp
  solid/exploded_faces.cpp
  solid/face_description.cpp
  solid/ras_function.cpp
  solid/result_chain.cpp
  solid/sat_export.cpp
  solid/sat_file_lock.cpp
)
