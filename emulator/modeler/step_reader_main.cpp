// nbstepreader: the host's STEP reader service (step_reader_service.h). The
// host starts it with its socket as a descriptor and its own process id; it
// ends with the host.
#include <malloc.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_Failure.hxx>
#include <gp_Ax2.hxx>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "emulator/db/object_access.h"
#include "emulator/modeler/step_files.h"
#include "emulator/modeler/step_reader_service.h"

namespace {

void release(nbemu::modeler::ImportedNode& node) {
  for (AcDb3dSolid* solid : node.solids) delete solid;
  node.solids.clear();
  for (auto& child : node.children) release(*child.node);
}

// One read of a part of its own making, so that what the kernel sets up on
// a first read (its types, its healing tools) is there in every worker.
void warmUp() {
  std::error_code error;
  std::string path = (std::filesystem::temp_directory_path(error) / "nbstepreader_XXXXXX").string();
  const int fd = error ? -1 : ::mkstemp(path.data());
  if (fd < 0) return;
  ::close(fd);
  try {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(40, 30, 2).Shape();
    const TopoDS_Shape hole = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(20, 15, -1), gp::DZ()), 5, 4);
    STEPControl_Writer writer;
    if (writer.Transfer(BRepAlgoAPI_Cut(box, hole).Shape(), STEPControl_AsIs) == IFSelect_RetDone &&
        writer.Write(path.c_str()) == IFSelect_RetDone) {
      nbemu::modeler::ImportResult read = nbemu::modeler::readStepInThisProcess(path);
      if (read.root) release(*read.root);
    }
  } catch (const Standard_Failure&) {
  }
  std::filesystem::remove(path, error);
}

}  // namespace

int main(int argc, char** argv) {
  char* end = nullptr;
  const long fd = argc == 4 ? std::strtol(argv[2], &end, 10) : -1;
  const bool fdRead = end && *end == '\0' && fd > STDERR_FILENO && fd < 1024;
  const long parent = argc == 4 ? std::strtol(argv[3], &end, 10) : -1;
  if (argc != 4 || std::strcmp(argv[1], "--serve") != 0 || !fdRead || *end != '\0' || parent <= 0) {
    std::fprintf(stderr,
                 "nbstepreader reads STEP files for nbhost, which starts it: "
                 "nbstepreader --serve FD HOST-PID\n");
    return 2;
  }
  // Ends with the host, even one that is killed.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != static_cast<pid_t>(parent)) return 1;
  // Nothing of the host's but the socket.
  ::close_range(static_cast<unsigned>(fd) + 1, ~0U, 0);
  for (long other = STDERR_FILENO + 1; other < fd; ++other) ::close(static_cast<int>(other));
  // The reader's tables, made once here, are in every worker forked after.
  nbemu::modeler::prepareStepReader();
  warmUp();
  // What the warm-up freed goes back to the system: a worker then gets
  // fresh pages instead of copies of this process's.
  ::malloc_trim(0);
  nbemu::modeler::serveStepReads(static_cast<int>(fd));
  // Without exit code: nothing here is the host's to check or write.
  ::_exit(0);
}
