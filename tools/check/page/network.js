// SPDX-License-Identifier: GPL-3.0-or-later
// The network page: the record of the element network-data drawn with Leaflet. The
// map's own lines and names stand in for map tiles, which would need a network; over
// them the coverage, the links and the servers, each a layer that can be turned off.
// When all is drawn, the body's data-drawn says what was, for whoever checks the page.
(function () {
  'use strict';

  var data = JSON.parse(document.getElementById('network-data').textContent);
  // servers.list: [alias, kind, channel, place, location, height_ft, lat, lon, grey, key]
  // links.list: [name, server a, server b, miles, key]
  // map.lines: [key, [lat, lon, lat, lon, ...]]; map.places: [name, lat, lon, size]
  var servers = data.servers.list, links = data.links.list;
  var serverKeys = data.servers.keys, linkKeys = data.links.keys;
  var mapLines = data.map.lines, places = data.map.places;
  var ground = '#0b1020';
  var phone = window.matchMedia('(max-width: 600px)').matches;
  var touch = window.matchMedia('(pointer: coarse)').matches;
  if (data.title) document.title = data.title;

  // Longitudes come within (-180, 180]; the page takes each near its neighbours, so
  // that a network across the date line is drawn in one piece.
  function near(lon, reference) {
    return reference + ((((lon - reference) % 360) + 540) % 360) - 180;
  }
  function middleLongitude() {
    var x = 0, y = 0, n = 0;
    function add(lon) {
      x += Math.cos(lon * Math.PI / 180);
      y += Math.sin(lon * Math.PI / 180);
      n += 1;
    }
    servers.forEach(function (s) { add(s[7]); });
    if (!n) mapLines.forEach(function (line) { if (line[1].length) add(line[1][1]); });
    if (!n && data.coverage) add(data.coverage.west);
    return n && (x || y) ? Math.atan2(y, x) * 180 / Math.PI : 0;
  }
  var middle = middleLongitude();

  function text(value) {
    return String(value).replace(/[&<>"]/g, function (c) {
      return {'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'}[c];
    });
  }
  function degrees(value, positive, negative) {
    return Math.abs(value).toFixed(4) + '\u00b0\u202f' + (value < 0 ? negative : positive);
  }
  function swatch(kind, colour) {
    return '<span class="pp-swatch ' + kind + '" style="--colour:' + colour + '"></span>';
  }

  var map = L.map('map', {
    zoomControl: false,
    zoomSnap: 0.25,
    zoomDelta: 0.5,
    wheelPxPerZoomLevel: 100,
    minZoom: 2,
    maxZoom: 18
  });
  map.attributionControl.setPrefix('<a href="https://leafletjs.com">Leaflet</a>');
  map.attributionControl.addAttribution('packetplan-check' + (data.map.name ? ', ' + text(data.map.name) : ''));
  function pane(name, z) {
    map.createPane(name).style.zIndex = z;
    return L.canvas({pane: name, padding: 0.3});
  }
  var lineRenderer = pane('pp-map', 350), linkRenderer = pane('pp-links', 420);
  var serverRenderer = pane('pp-servers', 440);
  map.createPane('pp-coverage').style.zIndex = 380;
  map.createPane('pp-labels').style.zIndex = 450;

  // The map's lines, thin under everything else.
  var mapLayer = L.layerGroup();
  mapLines.forEach(function (line) {
    var flat = line[1], points = [], previous = middle;
    for (var i = 0; i < flat.length; i += 2) {
      previous = near(flat[i + 1], previous);
      points.push([flat[i], previous]);
    }
    L.polyline(points, {
      renderer: lineRenderer, color: data.map.keys[line[0]].colour, weight: 1.2, opacity: 0.7, interactive: false
    }).addTo(mapLayer);
  });

  // The servers, and each one's place on the page.
  var at = servers.map(function (s) { return L.latLng(s[6], near(s[7], middle)); });
  var linksOf = servers.map(function () { return []; });
  links.forEach(function (l, i) {
    linksOf[l[1]].push(i);
    linksOf[l[2]].push(i);
  });

  function serverPopup(i) {
    var s = servers[i], key = serverKeys[s[9]];
    var rows = [
      ['Kind', text(s[1]) + (s[8] ? ' <span class="pp-muted">(not yet on the air)</span>' : '')],
      ['Channel', text(s[2]) + ' MHz'],
      ['Place', text(s[3])],
      ['Location', text(s[4])],
      ['Position', degrees(s[6], 'N', 'S') + ' ' + degrees(s[7], 'E', 'W')],
      ['Antenna', s[5] + ' ft']
    ];
    var html = '<div class="pp-popup"><h3>' + swatch(s[8] ? 'pp-dot pp-hollow' : 'pp-dot', key.colour) +
      ' ' + text(s[0]) + '</h3><table>';
    rows.forEach(function (r) { html += '<tr><th>' + r[0] + '</th><td>' + r[1] + '</td></tr>'; });
    html += '</table>';
    if (linksOf[i].length) {
      html += '<ul>';
      linksOf[i].forEach(function (k) {
        var l = links[k], other = servers[l[1] === i ? l[2] : l[1]], lk = linkKeys[l[4]];
        html += '<li>' + swatch('pp-line', lk.colour) + '<span>' + text(l[0]) + ' to ' + text(other[0]) + ', ' +
          l[3].toFixed(1) + ' mi, ' + text(lk.label) + '</span></li>';
      });
      html += '</ul>';
    } else {
      html += '<p class="pp-muted">No links.</p>';
    }
    return html + '</div>';
  }

  var serverLayer = L.layerGroup(), serverMarkers = [], radius = touch ? 7 : 6;
  servers.forEach(function (s, i) {
    var colour = serverKeys[s[9]].colour;
    var style = s[8]
      ? {color: colour, weight: 2, dashArray: '3,2', fillColor: ground, fillOpacity: 1}
      : {color: ground, weight: 1.5, fillColor: colour, fillOpacity: 1};
    style.renderer = serverRenderer;
    style.radius = radius;
    serverMarkers.push(L.circleMarker(at[i], style)
      .bindPopup(function () { return serverPopup(i); }, {maxWidth: phone ? 260 : 340, autoPanPadding: [20, 20]})
      .addTo(serverLayer));
  });

  // The links, each the map's straight line from one end to the other.
  var linkLayer = L.layerGroup(), linkEnds = [];
  links.forEach(function (l) {
    var a = at[l[1]], b = L.latLng(servers[l[2]][6], near(servers[l[2]][7], a.lng)), key = linkKeys[l[4]];
    linkEnds.push([a, b]);
    L.polyline([a, b], {renderer: linkRenderer, color: key.colour, weight: 3, opacity: 1})
      .bindPopup('<div class="pp-popup"><h3>' + swatch('pp-line', key.colour) + ' ' + text(l[0]) + '</h3>' +
        '<table><tr><th>Between</th><td>' + text(servers[l[1]][0]) + ' and ' + text(servers[l[2]][0]) + '</td></tr>' +
        '<tr><th>Distance</th><td>' + l[3].toFixed(2) + ' mi</td></tr>' +
        '<tr><th>Status</th><td>' + text(key.label) + ' <span class="pp-muted">(' + text(key.word) + ')</span></td></tr>' +
        '</table></div>')
      .addTo(linkLayer);
  });

  // What the page shows first: the servers and the coverage (else the map's lines).
  function boundsOf() {
    var bounds = L.latLngBounds([]);
    at.forEach(function (p) { bounds.extend(p); });
    if (coverageBounds) bounds.extend(coverageBounds);
    if (!bounds.isValid()) mapLayer.eachLayer(function (line) { bounds.extend(line.getBounds()); });
    return bounds;
  }

  // The coverage: rows evenly spaced in latitude, laid row by row onto the page's Web
  // Mercator rows, so that every cell stands where it is.
  var coverageLayer = null, coverageBounds = null, waiting = 0;
  if (data.coverage) {
    var c = data.coverage, west = near(c.west, middle), east = near(c.east, west);
    if (east <= west) east += 360;
    coverageBounds = L.latLngBounds([c.south, west], [c.north, east]);
    coverageLayer = L.layerGroup();
    waiting += 1;
    var picture = new Image();
    picture.onload = function () {
      var canvas = document.createElement('canvas'), rows = picture.height;
      canvas.width = picture.width;
      canvas.height = rows;
      var draw = canvas.getContext('2d');
      draw.imageSmoothingEnabled = false;
      var mercator = L.Projection.SphericalMercator;
      var top = mercator.project(L.latLng(c.north, 0)).y, bottom = mercator.project(L.latLng(c.south, 0)).y;
      for (var row = 0; row < rows; ++row) {
        var lat = mercator.unproject(L.point(0, top + (row + 0.5) / rows * (bottom - top))).lat;
        var from = Math.min(rows - 1, Math.max(0, Math.floor((c.north - lat) / (c.north - c.south) * rows)));
        draw.drawImage(picture, 0, from, picture.width, 1, 0, row, picture.width, 1);
      }
      L.imageOverlay(canvas.toDataURL('image/png'), coverageBounds, {pane: 'pp-coverage', opacity: 0.6, className: 'pp-coverage'})
        .addTo(coverageLayer);
      done();
    };
    picture.onerror = function () { throw new Error('the coverage picture cannot be read'); };
    picture.src = c.png;
  }

  // Names: the servers' first, then the places' by size, as the program names places
  // by its zoom; each where it covers no other name and no server, else not at all.
  var labelBox = L.DomUtil.create('div', 'pp-labels', map.getPane('pp-labels'));
  var measure = document.createElement('canvas').getContext('2d');
  var fontFamily = window.getComputedStyle(map.getContainer()).fontFamily;
  var labelRects = [];  // where the names stand, in the view's pixels
  function placeLabels() {
    labelBox.innerHTML = '';
    labelRects = [];
    var size = map.getSize(), taken = {}, cell = 40;
    function cellsOf(r, each) {
      for (var x = Math.floor(r[0] / cell); x <= Math.floor(r[2] / cell); ++x)
        for (var y = Math.floor(r[1] / cell); y <= Math.floor(r[3] / cell); ++y)
          if (each(x + ',' + y)) return true;
      return false;
    }
    function free(r) {
      if (r[0] < 0 || r[1] < 0 || r[2] > size.x || r[3] > size.y) return false;
      return !cellsOf(r, function (k) {
        return (taken[k] || []).some(function (o) { return r[0] < o[2] && o[0] < r[2] && r[1] < o[3] && o[1] < r[3]; });
      });
    }
    function take(r) { cellsOf(r, function (k) { (taken[k] = taken[k] || []).push(r); }); }
    function put(name, point, sides, className, colour) {
      measure.font = (className === 'pp-server' ? '600 ' : '') + '11px ' + fontFamily;
      var w = measure.measureText(name).width + 2, h = 13;
      for (var i = 0; i < sides.length; ++i) {
        var x = point.x + sides[i][0](w), y = point.y + sides[i][1](h), r = [x, y, x + w, y + h];
        if (!free(r)) continue;
        take(r);
        labelRects.push(r);
        var label = L.DomUtil.create('div', 'pp-label ' + className, labelBox);
        label.textContent = name;
        if (colour) label.style.color = colour;
        var pane = map.containerPointToLayerPoint([x, y]);
        label.style.left = pane.x + 'px';
        label.style.top = pane.y + 'px';
        return true;
      }
      return false;
    }
    var view = map.getBounds().pad(0.05), shown = [];
    if (map.hasLayer(serverLayer)) {
      at.forEach(function (p, i) {
        if (!view.contains(p)) return;
        var q = map.latLngToContainerPoint(p);
        shown.push([i, q]);
        take([q.x - radius - 1, q.y - radius - 1, q.x + radius + 1, q.y + radius + 1]);
      });
      var beside = [
        [function () { return radius + 3; }, function (h) { return -h / 2; }],
        [function (w) { return -w - radius - 3; }, function (h) { return -h / 2; }],
        [function (w) { return -w / 2; }, function (h) { return -h - radius - 2; }],
        [function (w) { return -w / 2; }, function () { return radius + 2; }]
      ];
      shown.sort(function (a, b) { return servers[a[0]][8] - servers[b[0]][8]; });
      shown.forEach(function (s) {
        put(servers[s[0]][0], s[1], beside, 'pp-server', serverKeys[servers[s[0]][9]].colour);
      });
    }
    if (map.hasLayer(mapLayer)) {
      var perDegree = map.options.crs.scale(map.getZoom()) / 360;
      var right = [[function () { return 6; }, function (h) { return -h / 2; }]];
      var named = 0;
      for (var i = 0; i < placeOrder.length && named < 400; ++i) {
        var p = places[placeOrder[i]];
        if (p[3] * perDegree < data.map.placeSizeScale) break;
        var where = L.latLng(p[1], near(p[2], middle));
        if (!view.contains(where)) continue;
        if (put(p[0], map.latLngToContainerPoint(where), right, 'pp-place')) named += 1;
      }
    }
  }
  var placeOrder = places.map(function (p, i) { return i; });
  placeOrder.sort(function (a, b) { return places[b][3] - places[a][3]; });

  // The title, the legend and Leaflet's own controls.
  function box(corner, className, html) {
    var control = L.control({position: corner});
    control.onAdd = function () {
      var div = L.DomUtil.create('div', 'pp-box ' + className);
      div.innerHTML = html;
      L.DomEvent.disableClickPropagation(div);
      L.DomEvent.disableScrollPropagation(div);
      return div;
    };
    return control.addTo(map);
  }
  function plural(n, one) { return n + ' ' + one + (n === 1 ? '' : 's'); }
  box('topleft', 'pp-title', '<h1>' + text(data.title) + '</h1><p>' + plural(servers.length, 'server') + ' \u00b7 ' +
    plural(links.length, 'link') + (data.map.name ? ' \u00b7 map ' + text(data.map.name) : '') + '</p>');
  L.control.zoom({position: 'topleft'}).addTo(map);

  function counted(list, field) {
    var counts = {};
    list.forEach(function (item) { counts[item[field]] = (counts[item[field]] || 0) + 1; });
    return counts;
  }
  function legendRows(keys, counts, kind) {
    var html = '';
    keys.forEach(function (key, i) {
      if (!counts[i]) return;
      html += '<li>' + swatch(kind, key.colour) + '<span>' + text(key.label) + '</span>' +
        (counts[i] === true ? '' : '<span class="pp-count">' + counts[i] + '</span>') + '</li>';
    });
    return html;
  }
  var legend = '';
  if (servers.length) {
    var grey = servers.filter(function (s) { return s[8]; }).length;
    var live = counted(servers.filter(function (s) { return !s[8]; }), 9);
    legend += '<h2>Servers</h2><ul>' + legendRows(serverKeys, live, 'pp-dot') +
      (grey ? '<li>' + swatch('pp-dot pp-hollow', '#9ca3af') + '<span>not yet on the air</span>' +
        '<span class="pp-count">' + grey + '</span></li>' : '') + '</ul>';
  }
  if (links.length) legend += '<h2>Links</h2><ul>' + legendRows(linkKeys, counted(links, 4), 'pp-line') + '</ul>';
  if (data.coverage) {
    var all = {};
    data.coverage.keys.forEach(function (k, i) { all[i] = true; });
    legend += '<h2>' + text(data.coverage.label) + '</h2><ul>' + legendRows(data.coverage.keys, all, 'pp-fill') + '</ul>';
  }
  if (mapLines.length) {
    var drawn = {};
    mapLines.forEach(function (line) { drawn[line[0]] = true; });
    legend += '<h2>Map <span class="pp-name">' + text(data.map.name) + '</span></h2><ul>' + legendRows(data.map.keys, drawn, 'pp-line pp-thin') + '</ul>';
  }
  var legendBox = null;
  if (legend) {
    box('bottomright', 'pp-legend', '<button type="button" aria-expanded="' + !phone + '">Legend</button>' +
      '<div class="pp-legend-body">' + legend + '</div>');
    legendBox = document.querySelector('.pp-legend');
    if (phone) legendBox.classList.add('pp-collapsed');
    legendBox.querySelector('button').addEventListener('click', function () {
      var open = legendBox.classList.toggle('pp-collapsed') === false;
      this.setAttribute('aria-expanded', open ? 'true' : 'false');
    });
  }

  var overlays = {};
  if (servers.length) overlays.Servers = serverLayer.addTo(map);
  if (links.length) overlays.Links = linkLayer.addTo(map);
  if (coverageLayer) overlays[text(data.coverage.label)] = coverageLayer.addTo(map);
  if (mapLines.length || places.length) overlays['Map ' + text(data.map.name)] = mapLayer.addTo(map);
  L.control.layers(null, overlays, {position: 'topright', collapsed: phone}).addTo(map);
  L.control.scale({position: 'bottomleft', imperial: true, metric: true, maxWidth: phone ? 100 : 160}).addTo(map);

  // Fitted to the servers, and fitted again when the window changes size (a phone
  // turned) until the user has moved the map.
  var bounds = boundsOf(), moved = false;
  function fit() {
    if (bounds.isValid() && bounds.getNorthEast().equals(bounds.getSouthWest()))
      map.setView(bounds.getCenter(), 11, {animate: false});
    else if (bounds.isValid())  // clear of the title and, on a wide screen, of the legend
      map.fitBounds(bounds, {paddingTopLeft: [40, phone ? 70 : 90], paddingBottomRight: [map.getSize().x > 900 ? 220 : 30, 40],
        maxZoom: 13, animate: false});
    else
      map.setView([0, middle], 2, {animate: false});
  }
  fit();
  ['pointerdown', 'wheel', 'keydown'].forEach(function (name) {
    map.getContainer().addEventListener(name, function () { moved = true; }, {passive: true});
  });
  map.on('resize', function () { if (!moved) fit(); });
  // network.html#ALIAS opens on that server's record.
  var wanted = decodeURIComponent(window.location.hash.slice(1));
  servers.forEach(function (s, i) {
    if (!wanted || s[0] !== wanted) return;
    moved = true;
    map.setView(at[i], Math.max(map.getZoom(), 9), {animate: false});
    serverMarkers[i].openPopup();
  });
  map.on('moveend overlayadd overlayremove', placeLabels);
  placeLabels();

  // For whoever checks the page: what was drawn, and where a server and a link stand
  // in the view, clear of the page's boxes, the topmost of each there.
  function inClearView(p) {
    var size = map.getSize();
    return p.x > 120 && p.x < size.x - 300 && p.y > 140 && p.y < size.y - 60;
  }
  // The servers by the 20-pixel cell they stand in, so that the search below does not
  // go through all of them for every point it tries.
  function serverCells() {
    var cells = {};
    at.forEach(function (q) {
      var p = map.latLngToContainerPoint(q), key = Math.floor(p.x / 20) + ',' + Math.floor(p.y / 20);
      (cells[key] = cells[key] || []).push(p);
    });
    return cells;
  }
  function clearOfServersAndNames(p, cells) {
    for (var x = Math.floor(p.x / 20) - 1; x <= Math.floor(p.x / 20) + 1; ++x)
      for (var y = Math.floor(p.y / 20) - 1; y <= Math.floor(p.y / 20) + 1; ++y)
        if ((cells[x + ',' + y] || []).some(function (q) { return q.distanceTo(p) <= radius + 4; })) return false;
    return labelRects.every(function (r) { return p.x < r[0] - 3 || p.x > r[2] + 3 || p.y < r[1] - 3 || p.y > r[3] + 3; });
  }
  function done() {
    waiting -= 1;
    if (waiting >= 0) return;
    tell();
    map.on('moveend', tell);
  }
  function tell() {
    var body = document.body, serverAt = '', linkAt = '', i;
    for (i = servers.length - 1; i >= 0 && !serverAt; --i) {
      var p = map.latLngToContainerPoint(at[i]);
      if (inClearView(p) && servers[i][8] === 0) serverAt = Math.round(p.x) + ',' + Math.round(p.y) + ',' +
        serverKeys[servers[i][9]].colour;
    }
    // the last links first, as they lie on top; a few hundred tried at most
    var cells = serverCells();
    for (i = links.length - 1; i >= 0 && i >= links.length - 300 && !linkAt; --i) {
      var a = map.latLngToContainerPoint(linkEnds[i][0]), b = map.latLngToContainerPoint(linkEnds[i][1]);
      for (var part = 1; part < 8 && !linkAt && a.distanceTo(b) > 40; ++part) {
        var m = L.point(Math.round(a.x + (b.x - a.x) * part / 8), Math.round(a.y + (b.y - a.y) * part / 8));
        if (inClearView(m) && clearOfServersAndNames(m, cells) && topmostLink(i, m))
          linkAt = m.x + ',' + m.y + ',' + linkKeys[links[i][4]].colour;
      }
    }
    var view = map.getBounds();
    body.setAttribute('data-server-at', serverAt);
    body.setAttribute('data-link-at', linkAt);
    body.setAttribute('data-view', [view.getSouth(), view.getWest(), view.getNorth(), view.getEast()]
      .map(function (v) { return v.toFixed(3); }).join(','));
    body.setAttribute('data-size', map.getSize().x + 'x' + map.getSize().y);
    if (coverageBounds) {
      var nw = map.latLngToContainerPoint(coverageBounds.getNorthWest());
      var se = map.latLngToContainerPoint(coverageBounds.getSouthEast());
      body.setAttribute('data-coverage-box', [nw.x, nw.y, se.x, se.y].map(Math.round).join(','));
    }
    body.setAttribute('data-legend', legendBox && legendBox.classList.contains('pp-collapsed') ? 'collapsed' : 'open');
    body.setAttribute('data-drawn', 'servers=' + servers.length + ' links=' + links.length + ' lines=' +
      mapLines.length + ' labels=' + labelBox.childNodes.length + ' coverage=' + (coverageLayer ? 1 : 0));
  }
  // No later link passes within 4 pixels of p.
  function topmostLink(i, p) {
    for (var k = i + 1; k < links.length; ++k) {
      var a = map.latLngToContainerPoint(linkEnds[k][0]), b = map.latLngToContainerPoint(linkEnds[k][1]);
      if (L.LineUtil.pointToSegmentDistance(p, a, b) < 4) return false;
    }
    return true;
  }
  done();
})();
