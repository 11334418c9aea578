/*
 * Serves one fixed HTML page, held in the program as a string, that hosts the game in the browser.
 * Its inline script defines window.vantorHost and Module before the tag that loads vantor.js, so
 * the settings exist when the game starts. The snapshot button stays disabled until
 * imageCaptureEnabled is called; a click then sends CaptureImage to the game, and imageCaptured
 * receives the Base64 JPEG and shows it in the bar. Status text covers the canvas until
 * onRuntimeInitialized removes it.
 */
#include "partner_page.h"

namespace VantorServices {
namespace {

// The addresses are made in the page from its own origin, never from the request's Host header.
constexpr const char* kPage = R"PAGE(<!doctype html>
<!-- The partner learning platform's page for the game: the player arrives logged in to the partner. -->
<html lang="en">
<head>
  <meta charset="utf-8">
  <meta name="viewport" content="width=device-width, initial-scale=1, viewport-fit=cover">
  <title>Partner learning platform</title>
  <link rel="icon" href="data:,">
  <style>
    html, body { margin: 0; height: 100%; background: #000; overflow: hidden; font: 14px sans-serif; }
    #partner-bar { position: absolute; left: 0; right: 0; top: 0; height: 40px; display: flex; gap: 12px;
                   align-items: center; padding: 0 12px; background: #1d2733; color: #e8edf2; }
    #partner-bar h1 { font-size: 15px; font-weight: 600; margin: 0; flex: 1; }
    #partner-bar button { font: inherit; padding: 4px 12px; }
    #partner-snapshot { height: 32px; border: 1px solid #e8edf2; }
    #vantor-canvas { position: absolute; left: 0; top: 40px; display: block; width: 100vw; height: calc(100vh - 40px);
                     touch-action: none; outline: none; }
    #vantor-status { position: absolute; inset: 40px 0 0 0; display: flex; align-items: center; justify-content: center;
                     color: #ddd; font-size: 1.2rem; pointer-events: none; }
  </style>
</head>
<body>
  <header id="partner-bar">
    <h1>Partner learning platform</h1>
    <img id="partner-snapshot" alt="The latest snapshot of the game" hidden>
    <button id="partner-snapshot-button" type="button" disabled>Take a snapshot</button>
  </header>
  <canvas id="vantor-canvas" tabindex="0"></canvas>
  <div id="vantor-a11y"></div>  <!-- the game's controls as ARIA elements over the canvas -->
  <div id="vantor-status" role="status">Loading…</div>
  <script>
    (function () {
      var snapshot = document.getElementById("partner-snapshot");
      var snapshotButton = document.getElementById("partner-snapshot-button");
      var origin = location.origin;
      window.vantorHost = {
        apiConfig: {
          restUrl: origin + "/services/rest/service_",
          domain: "org.example.vantor",
          userEventUrl: origin + "/events/",
          activityStateUrl: origin + "/state/"
        },
        gameConfig: { displayLoginPromo: false },
        imageCaptureEnabled: function () { snapshotButton.disabled = false; },
        imageCaptured: function (base64Jpeg) {
          snapshot.src = "data:image/jpeg;base64," + base64Jpeg;
          snapshot.hidden = false;
        }
      };
      snapshotButton.addEventListener("click", function () {
        if (window.vantor) window.vantor.send("PelionConnector", "CaptureImage");
      });
    })();
    var Module = {
      canvas: document.getElementById("vantor-canvas"),
      locateFile: function (file) { return "/bundle/" + file; },  // the module's files beside vantor.js
      setStatus: function (text) {
        var status = document.getElementById("vantor-status");
        if (status) status.textContent = text;
      },
      onRuntimeInitialized: function () {
        var status = document.getElementById("vantor-status");
        if (status) status.remove();
      },
      printErr: function (text) { console.warn(text); }
    };
  </script>
  <script src="/bundle/vantor.js" async></script>
</body>
</html>
)PAGE";

}  // namespace

// The handler captures nothing and ignores the request, so every visitor gets the same bytes. It
// does no login check: the partner cookies are examined by the service routes that the game calls
// afterwards.
void AddPartnerPageRoutes(Router& router) {
  router.Get(kPartnerPagePath, [](const Request&, Response& response) {
    response.status = 200;
    // SetContent takes a std::string, so each response gets its own copy of the page and the
    // constant is never changed.
    response.SetContent(kPage, "text/html; charset=utf-8");
    // The browser must fetch the page anew on each visit, so a changed page takes effect without
    // clearing a cache. SetHeader appends rather than replaces; setting the same name twice would
    // send it twice.
    response.SetHeader("Cache-Control", "no-store");
    // Holds the browser to the declared content type instead of letting it guess one from the
    // bytes.
    response.SetHeader("X-Content-Type-Options", "nosniff");
  });
}

}  // namespace VantorServices
