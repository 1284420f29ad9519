// Runs before a test suite built for the web when node runs it (./dev web
// --test): the process's environment reaches getenv(), so that a seed given
// to a randomized test there is seen, and SDL's drivers can be chosen.
var Module = typeof Module !== "undefined" ? Module : {};
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  for (var key in process.env) ENV[key] = process.env[key];
});
