#include "emulator/view/view_publisher.h"

#include <TopoDS_TShape.hxx>

#include <cstdio>
#include <iostream>

#include "emulator/core/session.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "emulator/picking/scene_walk.h"
#include "emulator/view/scene_json.h"
#include "emulator/view/view_scene.h"
#include "host/dbobject.h"

namespace nbemu {

namespace {

// What the page's drawing depends on: each leaf, its shape and its place.
std::string sceneSignature(Session& session) {
  std::string signature;
  forEachSceneLeaf(session.database(), [&](const SceneLeaf& leaf) {
    const Geometry* g = nbemu::geometryOf(*leaf.entity);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%x:%p;", static_cast<unsigned>(leaf.id.handle()),
                  g ? static_cast<const void*>(g->shape().TShape().get()) : nullptr);
    signature += buffer;
    for (AcDbObjectId c : leaf.containers) signature += std::to_string(c.handle()) + ",";
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) signature += std::to_string(leaf.toWorld(r, c)) + ",";
    if (g) signature += g->shape().Location().IsIdentity() ? "" : "L";
  });
  return signature;
}

}  // namespace

int ViewPublisher::Tee::overflow(int c) {
  if (c != EOF) out_.put(static_cast<char>(c));
  return c;
}

std::streamsize ViewPublisher::Tee::xsputn(const char* s, std::streamsize n) {
  out_.write(s, n);
  return n;
}

int ViewPublisher::Tee::sync() {
  out_.flush();
  owner_.publishTranscript();
  return 0;
}

ViewPublisher::ViewPublisher(Session& session, ViewState& state)
    : session_(session), state_(state), tee_(std::cout, *this), echo_(&tee_) {
  // A flush shows the drawing as it is now, changed entities too.
  watcher_ = session_.display().addWatcher([this](Display::Change change) {
    if (change == Display::Change::kFlush)
      publishScene();
    else
      publishHighlights();
  });
}

ViewPublisher::~ViewPublisher() {
  session_.display().removeWatcher(watcher_);
}

void ViewPublisher::publishTranscript() {
  state_.setTranscript(session_.transcript().text());
}

void ViewPublisher::publishHighlights() {
  ViewScene lit = collectHighlights(session_);
  state_.setHighlights(highlightsToJson(lit));
  state_.setUcs(ucsToJson(lit));
}

void ViewPublisher::publishScene() {
  std::string signature = sceneSignature(session_);
  if (signature != sceneSignature_) {
    sceneSignature_ = std::move(signature);
    state_.setScene(sceneToJson(collectScene(session_)));
  }
  publishHighlights();
}

void ViewPublisher::publishPrompt(const std::string& prompt, bool waiting) {
  publishTranscript();
  state_.setPrompt(prompt, waiting);
}

}  // namespace nbemu
