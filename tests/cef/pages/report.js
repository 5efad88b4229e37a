// Tells the test server what this page saw: a GET of /report with the given parameters, on the
// page's own origin.
function report(params) {
  return fetch('/report?' + new URLSearchParams(params), { mode: 'no-cors', cache: 'no-store' });
}
