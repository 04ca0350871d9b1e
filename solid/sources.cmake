# The sources of this part of the module (paths from the project root).
list(APPEND NB_MODULE_SOURCES
  solid/explode_not_built_yet.cpp
  solid/seam_cut_not_built_yet.cpp
)
