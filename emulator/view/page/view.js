// The drawing and the command line of an nbhost session. Everything the
// page does goes through the session's own input: a click types the point
// it met, a keyword button types the keyword, Esc is Esc.
(function () {
  'use strict';
  var token = document.querySelector('meta[name="nb-token"]').content;
  var HIGHLIGHT = 0xff9900;  // the colour lit faces and edges are drawn in
  var VIEW_DIRECTION = new THREE.Vector3(-1, -1, 1).normalize();  // south-west, from above

  var state = { waiting: false, prompt: '', sceneVersion: -1, transcript: '', highlights: [] };
  var entities = {};  // key -> { group, faces, edges, mesh, lines, overlay }
  var nb = window.nbView = { ready: false, sceneVersion: -1, firstSceneMs: null, hover: '' };

  function api(path, body) {
    return fetch(path, {
      method: body === undefined ? 'GET' : 'POST',
      headers: { 'X-Nb-Token': token, 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body)
    });
  }
  function answer(body) { return api('answer', body); }

  // ---- The 3D view ------------------------------------------------------
  var host = document.getElementById('view');
  var renderer = new THREE.WebGLRenderer({ antialias: true, preserveDrawingBuffer: true });
  renderer.setPixelRatio(1);
  renderer.setClearColor(0x20252b);
  host.appendChild(renderer.domElement);
  var scene = new THREE.Scene();
  var camera = new THREE.OrthographicCamera(-1, 1, 1, -1, -1e6, 1e6);
  camera.up.set(0, 0, 1);
  scene.add(new THREE.AmbientLight(0xffffff, 0.45));
  var light = new THREE.DirectionalLight(0xffffff, 0.6);
  camera.add(light);
  light.position.set(0.3, 0.5, 1);
  scene.add(camera);
  var controls = new THREE.OrbitControls(camera, renderer.domElement);
  controls.screenSpacePanning = true;
  controls.addEventListener('change', render);
  var drawing = new THREE.Group();
  var axes = new THREE.Group();
  scene.add(drawing);
  scene.add(axes);
  var shaded = new THREE.MeshLambertMaterial({ color: 0xa9b4bf, side: THREE.DoubleSide,
    polygonOffset: true, polygonOffsetFactor: 1, polygonOffsetUnits: 1 });
  var litFace = new THREE.MeshBasicMaterial({ color: HIGHLIGHT, side: THREE.DoubleSide });
  var edgeLine = new THREE.LineBasicMaterial({ color: 0x1b1f24 });
  var freeLine = new THREE.LineBasicMaterial({ color: 0xe8eef4 });
  var litLine = new THREE.LineBasicMaterial({ color: HIGHLIGHT });
  var radius = 1;

  function size() {
    var w = host.clientWidth, h = host.clientHeight;
    renderer.setSize(w, h);
    var aspect = w / Math.max(h, 1);
    camera.left = -radius * aspect; camera.right = radius * aspect;
    camera.top = radius; camera.bottom = -radius;
    camera.updateProjectionMatrix();
    render();
  }
  function render() { renderer.render(scene, camera); }

  function bounds() {
    var box = new THREE.Box3();
    drawing.updateMatrixWorld(true);
    box.setFromObject(drawing);
    if (box.isEmpty()) box.set(new THREE.Vector3(-1, -1, -1), new THREE.Vector3(1, 1, 1));
    return box;
  }
  // The default view: the whole drawing from the south-west, above.
  function fit() {
    var sphere = bounds().getBoundingSphere(new THREE.Sphere());
    radius = Math.max(sphere.radius, 1e-6) * 1.1;
    controls.target.copy(sphere.center);
    camera.position.copy(sphere.center).addScaledVector(VIEW_DIRECTION, radius * 4);
    camera.zoom = 1;
    camera.lookAt(sphere.center);
    controls.update();
    size();
    drawAxes();
  }

  function decode(b64, Type) {
    var bin = atob(b64), bytes = new Uint8Array(bin.length);
    for (var i = 0; i < bin.length; ++i) bytes[i] = bin.charCodeAt(i);
    return new Type(bytes.buffer);
  }

  function axisLines(origin, x, y, length, dashed) {
    var o = new THREE.Vector3().fromArray(origin);
    var xs = new THREE.Vector3().fromArray(x), ys = new THREE.Vector3().fromArray(y);
    var zs = new THREE.Vector3().crossVectors(xs, ys);
    var group = new THREE.Group();
    [[xs, 0xe04040], [ys, 0x40c040], [zs, 0x4060f0]].forEach(function (a) {
      var g = new THREE.BufferGeometry().setFromPoints([o, o.clone().addScaledVector(a[0], length)]);
      var m = dashed ? new THREE.LineDashedMaterial({ color: a[1], dashSize: length / 10, gapSize: length / 12 })
                     : new THREE.LineBasicMaterial({ color: a[1] });
      var line = new THREE.Line(g, m);
      if (dashed) line.computeLineDistances();
      group.add(line);
    });
    return group;
  }
  function drawAxes() {
    while (axes.children.length) axes.remove(axes.children[0]);
    var length = radius * 0.25;
    axes.add(axisLines([0, 0, 0], [1, 0, 0], [0, 1, 0], length, false));
    var ucs = state.ucs;
    if (ucs && !ucs.world) axes.add(axisLines(ucs.origin, ucs.x, ucs.y, length, true));
    render();
  }

  function buildEntity(e, meshData) {
    var group = new THREE.Group();
    group.matrixAutoUpdate = false;
    group.matrix.fromArray(e.matrix);
    var positions = decode(meshData.positions, Float32Array);
    var item = { key: e.key, type: e.type, group: group, faces: meshData.faces, edges: [],
                 positions: positions, triangles: decode(meshData.triangles, Uint32Array), overlay: null };
    if (item.triangles.length) {
      var g = new THREE.BufferGeometry();
      g.setAttribute('position', new THREE.BufferAttribute(positions, 3));
      g.setAttribute('normal', new THREE.BufferAttribute(decode(meshData.normals, Float32Array), 3));
      g.setIndex(new THREE.BufferAttribute(item.triangles, 1));
      item.mesh = new THREE.Mesh(g, shaded);
      item.mesh.userData.item = item;
      group.add(item.mesh);
    }
    var segments = [];
    meshData.edges.forEach(function (edge) {
      var p = decode(edge.points, Float32Array);
      var first = segments.length / 6;
      for (var i = 0; i + 5 < p.length; i += 3)
        segments.push(p[i], p[i + 1], p[i + 2], p[i + 3], p[i + 4], p[i + 5]);
      item.edges.push({ n: edge.n, c: edge.c, f: edge.f, first: first, count: segments.length / 6 - first, points: p });
    });
    if (segments.length) {
      var lg = new THREE.BufferGeometry();
      lg.setAttribute('position', new THREE.BufferAttribute(new Float32Array(segments), 3));
      item.lines = new THREE.LineSegments(lg, item.mesh ? edgeLine : freeLine);
      item.lines.userData.item = item;
      group.add(item.lines);
    }
    drawing.add(group);
    entities[e.key] = item;
  }

  function loadScene(version) {
    var started = performance.now();
    return api('scene').then(function (r) { return r.json(); }).then(function (data) {
      var first = nb.sceneVersion < 0;
      while (drawing.children.length) drawing.remove(drawing.children[0]);
      entities = {};
      data.entities.forEach(function (e) { buildEntity(e, data.meshes[e.mesh]); });
      applyHighlights();
      if (first) fit(); else render();
      nb.sceneVersion = version;
      if (first) nb.firstSceneMs = performance.now() - started;
      nb.ready = true;
    });
  }

  // ---- Highlights ----------------------------------------------------------
  function faceOf(item, triangle) {
    var f = item.faces, lo = 0, hi = f.length - 1;
    while (lo <= hi) {
      var mid = (lo + hi) >> 1;
      if (triangle < f[mid].first) hi = mid - 1;
      else if (triangle >= f[mid].first + f[mid].count) lo = mid + 1;
      else return f[mid];
    }
    return null;
  }
  function edgeOf(item, segment) {
    for (var i = 0; i < item.edges.length; ++i) {
      var e = item.edges[i];
      if (segment >= e.first && segment < e.first + e.count) return e;
    }
    return null;
  }
  function applyHighlights() {
    Object.keys(entities).forEach(function (key) {
      var item = entities[key];
      if (item.overlay) { item.group.remove(item.overlay); item.overlay = null; }
    });
    (state.highlights || []).forEach(function (h) {
      var item = entities[h.key];
      if (!item) return;
      var overlay = new THREE.Group();
      var tris = [];
      item.faces.forEach(function (f) {
        if (!h.whole && h.faces.indexOf(f.n) < 0) return;
        for (var t = f.first; t < f.first + f.count; ++t)
          tris.push(item.triangles[3 * t], item.triangles[3 * t + 1], item.triangles[3 * t + 2]);
      });
      if (tris.length) {
        var g = new THREE.BufferGeometry();
        g.setAttribute('position', new THREE.BufferAttribute(item.positions, 3));
        g.setIndex(new THREE.BufferAttribute(new Uint32Array(tris), 1));
        overlay.add(new THREE.Mesh(g, litFace));
      }
      var segs = [];
      item.edges.forEach(function (e) {
        if (!h.whole && h.edges.indexOf(e.n) < 0) return;
        var p = e.points;
        for (var i = 0; i + 5 < p.length; i += 3) segs.push(p[i], p[i + 1], p[i + 2], p[i + 3], p[i + 4], p[i + 5]);
      });
      if (segs.length) {
        var lg = new THREE.BufferGeometry();
        lg.setAttribute('position', new THREE.BufferAttribute(new Float32Array(segs), 3));
        overlay.add(new THREE.LineSegments(lg, litLine));
      }
      overlay.renderOrder = 1;
      item.group.add(overlay);
      item.overlay = overlay;
    });
    render();
  }

  // ---- What lies under the pointer ------------------------------------------
  var raycaster = new THREE.Raycaster();
  function hitAt(clientX, clientY) {
    var rect = renderer.domElement.getBoundingClientRect();
    var ndc = new THREE.Vector2(((clientX - rect.left) / rect.width) * 2 - 1,
                                -((clientY - rect.top) / rect.height) * 2 + 1);
    raycaster.setFromCamera(ndc, camera);
    // Edges win within a few pixels, as the host's pick aperture has them win.
    var pixel = (camera.top - camera.bottom) / camera.zoom / rect.height;
    raycaster.params.Line.threshold = pixel * 4;
    var targets = [];
    Object.keys(entities).forEach(function (k) {
      if (entities[k].mesh) targets.push(entities[k].mesh);
      if (entities[k].lines) targets.push(entities[k].lines);
    });
    var hits = raycaster.intersectObjects(targets, false);
    var face = null, edge = null;
    hits.forEach(function (h) {
      if (h.object.isMesh) { if (!face) face = h; } else if (!edge) edge = h;
    });
    if (edge && (!face || edge.distance <= face.distance + pixel * 6)) {
      var it = edge.object.userData.item, e = edgeOf(it, Math.floor(edge.index / 2));
      if (e) return { item: it, kind: 'edge', n: e.n, type: e.c, point: edge.point };
    }
    if (face) {
      var item = face.object.userData.item, f = faceOf(item, face.faceIndex);
      if (f) return { item: item, kind: 'face', n: f.n, type: f.s, point: face.point };
    }
    return null;
  }
  function describe(hit) {
    return hit ? hit.item.type + ' ' + hit.item.key + ' ' + hit.kind + ' ' + hit.n + ' ' + hit.type : '';
  }
  var hoverBox = document.getElementById('hover');
  renderer.domElement.addEventListener('pointermove', function (ev) {
    nb.hover = describe(hitAt(ev.clientX, ev.clientY));
    hoverBox.textContent = nb.hover;
  });
  var down = null;
  renderer.domElement.addEventListener('pointerdown', function (ev) { down = [ev.clientX, ev.clientY]; });
  renderer.domElement.addEventListener('pointerup', function (ev) {
    if (!down || Math.abs(ev.clientX - down[0]) + Math.abs(ev.clientY - down[1]) > 4) return;  // a drag
    down = null;
    if (ev.button !== 0 || !state.waiting || isCommandPrompt()) return;
    var hit = hitAt(ev.clientX, ev.clientY);
    if (!hit) return;
    answer({ pick: { key: hit.item.key, kind: hit.kind, index: hit.n,
                     point: [hit.point.x, hit.point.y, hit.point.z] } });
  });

  // For tests and tools: a pixel where face n of the leaf key shows.
  nb.pixelOfFace = function (key, n) {
    var item = entities[key];
    if (!item) return null;
    var f = item.faces.filter(function (x) { return x.n === n; })[0];
    if (!f) return null;
    var rect = renderer.domElement.getBoundingClientRect();
    var p = item.positions, best = null;
    item.group.updateMatrixWorld(true);
    for (var t = f.first; t < f.first + f.count; ++t) {
      var c = new THREE.Vector3();
      for (var k = 0; k < 3; ++k) {
        var v = item.triangles[3 * t + k];
        c.x += p[3 * v] / 3; c.y += p[3 * v + 1] / 3; c.z += p[3 * v + 2] / 3;
      }
      c.applyMatrix4(item.group.matrixWorld).project(camera);
      var x = rect.left + (c.x + 1) / 2 * rect.width, y = rect.top + (1 - c.y) / 2 * rect.height;
      var hit = hitAt(x, y);
      if (hit && hit.item === item && hit.kind === 'face' && hit.n === n) return { x: x, y: y };
    }
    return best;
  };
  // A pixel where edge n shows (the middle of one of its segments).
  nb.pixelOfEdge = function (key, n) {
    var item = entities[key];
    var e = item && item.edges.filter(function (x) { return x.n === n; })[0];
    if (!e) return null;
    var rect = renderer.domElement.getBoundingClientRect();
    item.group.updateMatrixWorld(true);
    for (var i = 0; i + 5 < e.points.length; i += 3) {
      var c = new THREE.Vector3((e.points[i] + e.points[i + 3]) / 2, (e.points[i + 1] + e.points[i + 4]) / 2,
                                (e.points[i + 2] + e.points[i + 5]) / 2);
      c.applyMatrix4(item.group.matrixWorld).project(camera);
      var x = rect.left + (c.x + 1) / 2 * rect.width, y = rect.top + (1 - c.y) / 2 * rect.height;
      var hit = hitAt(x, y);
      if (hit && hit.item === item && hit.kind === 'edge' && hit.n === n) return { x: x, y: y };
    }
    return null;
  };
  // The world plane of a face from its first triangle: normal and offset.
  function planeOf(item, f) {
    var p = item.positions, t = item.triangles, v = [];
    for (var k = 0; k < 3; ++k) {
      var i = t[3 * f.first + k];
      v.push(new THREE.Vector3(p[3 * i], p[3 * i + 1], p[3 * i + 2]).applyMatrix4(item.group.matrixWorld));
    }
    var n = new THREE.Vector3().subVectors(v[1], v[0]).cross(new THREE.Vector3().subVectors(v[2], v[0])).normalize();
    return { normal: [n.x, n.y, n.z], offset: n.dot(v[0]) };
  }
  function faceArea(item, f) {
    var p = item.positions, t = item.triangles, sum = 0;
    for (var j = f.first; j < f.first + f.count; ++j) {
      var a = new THREE.Vector3().fromArray(p, 3 * t[3 * j]), b = new THREE.Vector3().fromArray(p, 3 * t[3 * j + 1]);
      var c = new THREE.Vector3().fromArray(p, 3 * t[3 * j + 2]);
      sum += b.sub(a).cross(c.sub(a)).length() / 2;
    }
    return sum;
  }
  // The biggest planar face that shows, with its plane (for tests).
  nb.firstPlanarFace = function (key) {
    var item = entities[key];
    item.group.updateMatrixWorld(true);
    var faces = item.faces.filter(function (f) { return f.s === 'plane' && f.count > 0; })
      .sort(function (a, b) { return faceArea(item, b) - faceArea(item, a); });
    for (var i = 0; i < faces.length; ++i) {
      if (!nb.pixelOfFace(key, faces[i].n)) continue;
      var plane = planeOf(item, faces[i]);
      return { n: faces[i].n, normal: plane.normal, offset: plane.offset };
    }
    return null;
  };
  // A straight edge between two planar faces that shows (for tests).
  nb.edgeBetweenPlanarFaces = function (key) {
    var item = entities[key];
    var planar = function (n) { return item.faces.some(function (f) { return f.n === n && f.s === 'plane'; }); };
    for (var i = 0; i < item.edges.length; ++i) {
      var e = item.edges[i];
      if (e.c === 'line' && e.f.length === 2 && planar(e.f[0]) && planar(e.f[1]) && nb.pixelOfEdge(key, e.n) &&
          (nb.pixelOfFace(key, e.f[0]) || nb.pixelOfFace(key, e.f[1])))
        return { n: e.n, faces: e.f };
    }
    return null;
  };
  nb.keys = function () { return Object.keys(entities); };

  // ---- The command line ------------------------------------------------------
  var transcriptBox = document.getElementById('transcript');
  var promptBox = document.getElementById('prompt');
  var keywordBox = document.getElementById('keywords');
  var line = document.getElementById('line');
  var statusBox = document.getElementById('status');

  function isCommandPrompt() { return /^(Command: |\(_> )$/.test(state.prompt); }

  // Keywords of a prompt such as "\nNext/<Accept>" or "[Yes/No] <No>:"; the
  // one in angle brackets is the default, which Enter gives.
  function keywordsOf(prompt) {
    var text = prompt.split('\n').pop();
    var m = text.match(/\[([^\]]*)\]/);
    var list = (m ? m[1] : text.replace(/[:?]\s*$/, '')).split('/');
    if (list.length < 2) return [];
    return list.map(function (k) {
      k = k.trim();
      var d = /^<(.*)>$/.exec(k);
      return { label: d ? d[1] : k, typed: d ? '' : k };
    }).filter(function (k) { return /^[A-Za-z][\w-]*$/.test(k.label); });
  }
  function showPrompt() {
    promptBox.textContent = state.waiting ? state.prompt.replace(/^\n+/, '') : '';
    keywordBox.textContent = '';
    if (!state.waiting) return;
    keywordsOf(state.prompt).forEach(function (k) {
      var b = document.createElement('button');
      b.textContent = k.label;
      b.addEventListener('click', function () { answer({ text: k.typed }); line.focus(); });
      keywordBox.appendChild(b);
    });
  }
  line.addEventListener('keydown', function (ev) {
    if (ev.key === 'Enter') { answer({ text: line.value }); line.value = ''; ev.preventDefault(); }
  });
  document.addEventListener('keydown', function (ev) {
    if (ev.key === 'Escape') { answer({ esc: true }); ev.preventDefault(); }
  });
  document.getElementById('fit').addEventListener('click', fit);
  document.getElementById('end').addEventListener('click', function () { api('end', {}); });
  window.addEventListener('resize', size);

  function onEvent(s) {
    if (s.from === 0) state.transcript = s.text; else state.transcript += s.text;
    transcriptBox.textContent = state.transcript;
    transcriptBox.scrollTop = transcriptBox.scrollHeight;
    state.prompt = s.prompt;
    state.waiting = s.waiting;
    state.highlights = s.highlights || [];
    var ucsChanged = JSON.stringify(s.ucs) !== JSON.stringify(state.ucs);
    state.ucs = s.ucs;
    showPrompt();
    statusBox.textContent = s.ended ? 'session ended' : (s.waiting ? 'waiting for an answer' : 'busy');
    nb.waiting = s.waiting; nb.prompt = s.prompt; nb.ended = s.ended; nb.version = s.v;
    nb.highlights = state.highlights;
    if (s.scene !== state.sceneVersion) {
      state.sceneVersion = s.scene;
      loadScene(s.scene);
    } else {
      applyHighlights();
    }
    if (ucsChanged) drawAxes();
    if (s.ended && events) events.close();
  }
  var events = new EventSource('events?t=' + encodeURIComponent(token));
  events.onmessage = function (m) { onEvent(JSON.parse(m.data)); };
  size();
  line.focus();
})();
