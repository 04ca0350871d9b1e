#include "solid/exploded_faces.h"

#include "frame/read_open.h"
#include "host/ads.h"
#include "solid/face_description.h"

namespace nb {

namespace {

// The cursor stays on the last node once it is reached; a reader that gets
// the same node twice has run off the end of a list it did not expect.
class Reader {
 public:
  explicit Reader(ListCursor& cursor) : cursor_(cursor) { cursor_.rewind(); }
  resbuf* next() {
    if (ended_) return nullptr;
    resbuf* node = cursor_.next();
    if (!node || node == previous_) {
      ended_ = true;
      return nullptr;
    }
    previous_ = node;
    return node;
  }

 private:
  ListCursor& cursor_;
  resbuf* previous_ = nullptr;
  bool ended_ = false;
};

short typeOf(const resbuf* node) {
  return node ? node->restype : static_cast<short>(RTNONE);
}

// One face's description, the face open for read meanwhile.
int appendDescription(const resbuf* faceName, ResultList& output) {
  AcDbObjectId faceId;
  acdbGetObjectId(faceId, faceName->resval.rlname);
  ReadOpen face(faceId, "\nARX: Can't open entity for read.");
  if (!face.isOpen()) return 0;
  bool describable = false;
  resbuf* description = describeFace(*face.get(), faceId, describable);
  if (describable && !description) return 0;
  if (face.close() != Acad::eOk) {
    ads_printf("\nARX: Can't close object.");
    if (description) ads_relrb(description);
    return 0;
  }
  if (description) output.appendChain(description);
  return 1;
}

}  // namespace

int describeExplodedFaces(ListCursor& input, ResultList& output) {
  Reader reader(input);
  resbuf* node = reader.next();
  while (node && node->restype != RTENAME) node = reader.next();
  if (!node) return 0;
  if (!output.addEntityName(node->resval.rlname) || !output.addListBegin()) return 0;

  reader.next();  // the list of faces opens
  node = reader.next();
  while (typeOf(node) == RTLB) {
    if (!output.addListBegin()) return 0;
    const resbuf* face = reader.next();
    if (typeOf(face) != RTENAME) return 0;
    if (!appendDescription(face, output)) return 0;

    reader.next();  // the edge list opens
    if (!output.addListBegin()) return 0;
    node = reader.next();
    while (typeOf(node) == RTENAME) {
      if (!output.addEntityName(node->resval.rlname)) return 0;
      node = reader.next();
    }
    if (typeOf(node) != RTLE) return 0;
    if (!output.addListEnd() || !output.addEntityName(face->resval.rlname) || !output.addListEnd())
      return 0;

    reader.next();  // the group closes
    node = reader.next();
  }
  return output.addListEnd();
}

}  // namespace nb
