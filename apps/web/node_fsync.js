// fsync for the Node build on Node's own files (NODERAWFS): Emscripten's version with Asyncify
// looks for a browser file system to sync and fails on Node's. A failed fsync is reported
// as EIO, so the preferences' durable write sees it.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$SYSCALLS'],
  fd_sync: function(fd) {
    var stream = SYSCALLS.getStreamFromFD(fd);
    try {
      require('fs').fsyncSync(stream.nfd);
      return 0;
    } catch (e) {
      return 29;
    }
  },
});
