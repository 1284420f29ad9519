// dup and dup2 for the suites under node (-sNODERAWFS), so that GoogleTest's
// capture of stderr works there as it does natively. Emscripten's own pair
// reopens a descriptor by its path: the standard streams have none (dup(2)
// fails), a file made by mkstemp is reopened with O_EXCL (dup2 onto 2 fails),
// and the stream dup2 replaces is closed with node's own descriptor under
// it. Here a copy is a second stream over the same node descriptor, which is
// closed when the last stream over it goes; node's 0, 1 and 2 never are.
mergeInto(LibraryManager.library, {
  $NodeStdio__deps: ['$FS'],
  $NodeStdio: {
    installed: false,
    // Wraps FS.close (the file system's own, as node's layer set it up) on
    // the first dup.
    install: function () {
      if (NodeStdio.installed) return;
      NodeStdio.installed = true;
      var close = FS.close;
      FS.close = function (stream) {
        var shared = stream.shared;
        if ((shared && --shared.count > 0) || (stream.nfd <= 2 && !stream.stream_ops)) {
          FS.closeStream(stream.fd);
          return;
        }
        close(stream);
      };
    },
    copy: function (fd, target) {
      NodeStdio.install();
      var old = FS.getStream(fd);
      if (!old) return -{{{ cDefine('EBADF') }}};
      if (target === fd) return fd;
      var replaced = FS.getStream(target);
      if (replaced) FS.close(replaced);
      old.shared = old.shared || {count: 1};
      old.shared.count++;
      var copy = Object.assign({}, old);
      copy.fd = target;
      FS.streams[target] = copy;
      return target;
    },
    call: function (f) {
      try {
        return f();
      } catch (e) {
        if (typeof FS === 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
        return -e.errno;
      }
    },
  },
  __syscall_dup__deps: ['$NodeStdio'],
  __syscall_dup: function (fd) {
    return NodeStdio.call(function () {
      return NodeStdio.copy(fd, FS.nextfd());
    });
  },
  __syscall_dup3__deps: ['$NodeStdio'],
  __syscall_dup3: function (fd, target, flags) {
    return NodeStdio.call(function () {
      if (fd === target) return -{{{ cDefine('EINVAL') }}};
      return NodeStdio.copy(fd, target);
    });
  },
});
