// The browser half of svg_canvas.cpp: an SVG document drawn on a 2D canvas through Path2D, at the size
// asked for, and its pixels handed to the module (straight RGBA, in memory it allocates).
mergeInto(LibraryManager.library, {
  $vantorSvg: {
    canvas: null,
    context: null,
    // Inherited presentation properties at the root, as SVG defines them.
    rootStyle: function () {
      return { fill: "black", stroke: "none", fillOpacity: 1, strokeOpacity: 1, opacity: 1, strokeWidth: 1,
        lineCap: "butt", lineJoin: "miter", miterLimit: 4, fillRule: "nonzero" };
    },
    numbers: function (text) {
      var list = (text || "").trim().split(/[\s,]+/);
      var out = [];
      for (var i = 0; i < list.length; i++) if (list[i] !== "") out.push(parseFloat(list[i]));
      return out;
    },
    length: function (element, name, fallback) {
      var value = element.getAttribute(name);
      if (value === null || value === "") return fallback;
      var number = parseFloat(value);
      return isFinite(number) ? number : fallback;
    },
    // The element's own properties over its parent's: attributes first, its style attribute last.
    styleOf: function (element, parent, notes) {
      var s = Object.assign({}, parent);
      s.opacity = parent.opacity;  // multiplied below: the group's opacity reaches every shape in it
      var set = function (name, value) {
        value = String(value).trim();
        if (value === "" || value === "inherit") return;
        switch (name) {
          case "fill": s.fill = value; break;
          case "stroke": s.stroke = value; break;
          case "fill-opacity": s.fillOpacity = Math.min(1, Math.max(0, parseFloat(value))); break;
          case "stroke-opacity": s.strokeOpacity = Math.min(1, Math.max(0, parseFloat(value))); break;
          case "opacity": s.opacity = parent.opacity * Math.min(1, Math.max(0, parseFloat(value))); break;
          case "stroke-width": s.strokeWidth = parseFloat(value); break;
          case "stroke-linecap": s.lineCap = value; break;
          case "stroke-linejoin": s.lineJoin = value === "arcs" || value === "miter-clip" ? "miter" : value; break;
          case "stroke-miterlimit": s.miterLimit = parseFloat(value); break;
          case "fill-rule": s.fillRule = value === "evenodd" ? "evenodd" : "nonzero"; break;
          case "display": if (value === "none") s.hidden = true; break;
          case "visibility": s.invisible = value === "hidden" || value === "collapse"; break;
          default: break;
        }
      };
      var names = ["fill", "stroke", "fill-opacity", "stroke-opacity", "opacity", "stroke-width", "stroke-linecap",
        "stroke-linejoin", "stroke-miterlimit", "fill-rule", "display", "visibility"];
      for (var i = 0; i < names.length; i++) {
        var value = element.getAttribute(names[i]);
        if (value !== null) set(names[i], value);
      }
      var style = element.getAttribute("style");
      if (style) {
        var parts = style.split(";");
        for (var j = 0; j < parts.length; j++) {
          var colon = parts[j].indexOf(":");
          if (colon > 0) set(parts[j].slice(0, colon).trim(), parts[j].slice(colon + 1));
        }
      }
      if (/^url\(/.test(s.fill) || /^url\(/.test(s.stroke)) notes["paint servers (gradients, patterns)"] = true;
      return s;
    },
    // Applies an SVG transform list to the context.
    transform: function (g, text) {
      var pattern = /(matrix|translate|scale|rotate|skewX|skewY)\s*\(([^)]*)\)/g;
      var match;
      while ((match = pattern.exec(text)) !== null) {
        var n = vantorSvg.numbers(match[2]);
        switch (match[1]) {
          case "matrix": if (n.length === 6) g.transform(n[0], n[1], n[2], n[3], n[4], n[5]); break;
          case "translate": g.translate(n[0] || 0, n[1] || 0); break;
          case "scale": g.scale(n[0] === undefined ? 1 : n[0], n[1] === undefined ? (n[0] === undefined ? 1 : n[0]) : n[1]); break;
          case "rotate":
            if (n.length >= 3) g.translate(n[1], n[2]);
            g.rotate((n[0] || 0) * Math.PI / 180);
            if (n.length >= 3) g.translate(-n[1], -n[2]);
            break;
          case "skewX": g.transform(1, 0, Math.tan((n[0] || 0) * Math.PI / 180), 1, 0, 0); break;
          case "skewY": g.transform(1, Math.tan((n[0] || 0) * Math.PI / 180), 0, 1, 0, 0); break;
        }
      }
    },
    // The outline of a basic shape or path; null when it draws nothing.
    shape: function (element, name) {
      var L = vantorSvg.length;
      var p = new Path2D();
      switch (name) {
        case "path": {
          var d = element.getAttribute("d");
          return d ? new Path2D(d) : null;
        }
        case "rect": {
          var x = L(element, "x", 0), y = L(element, "y", 0), w = L(element, "width", 0), h = L(element, "height", 0);
          if (!(w > 0 && h > 0)) return null;
          var rx = L(element, "rx", NaN), ry = L(element, "ry", NaN);
          if (isNaN(rx)) rx = isNaN(ry) ? 0 : ry;
          if (isNaN(ry)) ry = rx;
          rx = Math.min(Math.max(rx, 0), w / 2);
          ry = Math.min(Math.max(ry, 0), h / 2);
          if (rx === 0 || ry === 0) {
            p.rect(x, y, w, h);
          } else {
            p.moveTo(x + rx, y);
            p.lineTo(x + w - rx, y);
            p.ellipse(x + w - rx, y + ry, rx, ry, 0, -Math.PI / 2, 0);
            p.lineTo(x + w, y + h - ry);
            p.ellipse(x + w - rx, y + h - ry, rx, ry, 0, 0, Math.PI / 2);
            p.lineTo(x + rx, y + h);
            p.ellipse(x + rx, y + h - ry, rx, ry, 0, Math.PI / 2, Math.PI);
            p.lineTo(x, y + ry);
            p.ellipse(x + rx, y + ry, rx, ry, 0, Math.PI, Math.PI * 1.5);
            p.closePath();
          }
          return p;
        }
        case "circle": {
          var r = L(element, "r", 0);
          if (!(r > 0)) return null;
          p.arc(L(element, "cx", 0), L(element, "cy", 0), r, 0, Math.PI * 2);
          p.closePath();
          return p;
        }
        case "ellipse": {
          var erx = L(element, "rx", NaN), ery = L(element, "ry", NaN);
          if (isNaN(erx)) erx = ery;
          if (isNaN(ery)) ery = erx;
          if (!(erx > 0 && ery > 0)) return null;
          p.ellipse(L(element, "cx", 0), L(element, "cy", 0), erx, ery, 0, 0, Math.PI * 2);
          p.closePath();
          return p;
        }
        case "line":
          p.moveTo(L(element, "x1", 0), L(element, "y1", 0));
          p.lineTo(L(element, "x2", 0), L(element, "y2", 0));
          return p;
        case "polyline":
        case "polygon": {
          var pts = vantorSvg.numbers(element.getAttribute("points"));
          if (pts.length < 4) return null;
          p.moveTo(pts[0], pts[1]);
          for (var i = 2; i + 1 < pts.length; i += 2) p.lineTo(pts[i], pts[i + 1]);
          if (name === "polygon") p.closePath();
          return p;
        }
      }
      return null;
    },
    draw: function (g, element, parent, notes) {
      var name = element.localName;
      if (name === "defs" || name === "title" || name === "desc" || name === "metadata" || name === "style") return;
      var shapes = { path: 1, rect: 1, circle: 1, ellipse: 1, line: 1, polyline: 1, polygon: 1 };
      if (name !== "g" && name !== "svg" && !shapes[name]) {
        notes["<" + name + ">"] = true;
        return;
      }
      var s = vantorSvg.styleOf(element, parent, notes);
      if (s.hidden) return;
      g.save();
      var transform = element.getAttribute("transform");
      if (transform) vantorSvg.transform(g, transform);
      if (element.getAttribute("clip-path") || element.getAttribute("mask") || element.getAttribute("filter"))
        notes["clips, masks and filters"] = true;
      if (shapes[name]) {
        var path = s.invisible ? null : vantorSvg.shape(element, name);
        if (path) {
          if (s.fill !== "none" && name !== "line" && !/^url\(/.test(s.fill)) {
            g.globalAlpha = s.fillOpacity * s.opacity;
            g.fillStyle = s.fill;
            g.fill(path, s.fillRule);
          }
          if (s.stroke !== "none" && s.strokeWidth > 0 && !/^url\(/.test(s.stroke)) {
            g.globalAlpha = s.strokeOpacity * s.opacity;
            g.strokeStyle = s.stroke;
            g.lineWidth = s.strokeWidth;
            g.lineCap = s.lineCap;
            g.lineJoin = s.lineJoin;
            g.miterLimit = s.miterLimit;
            g.stroke(path);
          }
        }
      } else {
        for (var child = element.firstElementChild; child; child = child.nextElementSibling)
          vantorSvg.draw(g, child, s, notes);
      }
      g.restore();
    },
  },

  // Rasterises the SVG text at size[0] x size[1] (0 x 0: its natural size, written back into size).
  // Returns the straight RGBA pixels (free them), or 0 with the reason in *note; *note names what was
  // left out otherwise (0 when nothing was). Both strings are allocated here.
  vantor_svg_rasterise__deps: ["$vantorSvg", "malloc"],
  vantor_svg_rasterise: function (text, length, size, note) {
    var tell = function (message) {
      var n = lengthBytesUTF8(message) + 1;
      var p = _malloc(n);
      stringToUTF8(message, p, n);
      HEAP32[note >> 2] = p;
    };
    HEAP32[note >> 2] = 0;
    var doc = new DOMParser().parseFromString(UTF8ToString(text, length), "image/svg+xml");
    var root = doc.documentElement;
    if (!root || root.localName !== "svg" || doc.getElementsByTagName("parsererror").length) {
      tell("the text is not an SVG document");
      return 0;
    }
    var box = vantorSvg.numbers(root.getAttribute("viewBox"));
    var naturalW = vantorSvg.length(root, "width", box.length === 4 ? box[2] : 0);
    var naturalH = vantorSvg.length(root, "height", box.length === 4 ? box[3] : 0);
    if (box.length !== 4 || !(box[2] > 0 && box[3] > 0)) box = [0, 0, naturalW, naturalH];
    var w = HEAP32[size >> 2], h = HEAP32[(size >> 2) + 1];
    if (w <= 0 || h <= 0) {
      w = Math.round(naturalW);
      h = Math.round(naturalH);
    }
    if (!(w > 0 && h > 0) || !(box[2] > 0 && box[3] > 0)) {
      tell("the SVG document has no size (width, height or viewBox)");
      return 0;
    }
    if (w > 16384 || h > 16384 || w * h > 268435456) {
      tell("the picture is too large for a canvas (" + w + " x " + h + ")");
      return 0;
    }
    if (!vantorSvg.canvas) {
      vantorSvg.canvas = typeof OffscreenCanvas !== "undefined" ? new OffscreenCanvas(w, h) : document.createElement("canvas");
      vantorSvg.context = null;
    }
    var canvas = vantorSvg.canvas;
    canvas.width = w;  // also clears it and resets the context's state
    canvas.height = h;
    var g = vantorSvg.context || (vantorSvg.context = canvas.getContext("2d", { willReadFrequently: true }));
    if (!g) {
      tell("the browser gave no 2D canvas");
      return 0;
    }
    g.setTransform(w / box[2], 0, 0, h / box[3], -box[0] * w / box[2], -box[1] * h / box[3]);
    var notes = {};
    vantorSvg.draw(g, root, vantorSvg.rootStyle(), notes);
    var pixels = g.getImageData(0, 0, w, h).data;
    var out = _malloc(pixels.length);
    if (!out) {
      tell("no memory for the picture's pixels");
      return 0;
    }
    HEAPU8.set(pixels, out);
    HEAP32[size >> 2] = w;
    HEAP32[(size >> 2) + 1] = h;
    var left = Object.keys(notes);
    if (left.length) tell("left out of the picture: " + left.join(", "));
    return out;
  },
});
