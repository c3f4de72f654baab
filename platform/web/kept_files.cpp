/*
 * Mirrors a fixed list of files between a live folder and a kept one. restore() runs first: it
 * fills the live folder and records a look at each file in seen_. keepChanged() then compares
 * fresh looks with those and copies or removes only what differs.
 */
#include "platform/web/kept_files.h"

#include <sys/stat.h>

#include <cstdio>
#include <utility>

namespace platform::web {

namespace {

std::string inFolder(const std::string& folder, const std::string& name) {
  return folder + "/" + name;
}

bool copyBytes(std::FILE* in, std::FILE* out) {
  char buffer[16384];
  for (;;) {
    const size_t got = std::fread(buffer, 1, sizeof buffer, in);
    if (got > 0 && std::fwrite(buffer, 1, got, out) != got) return false;
    // A short read means the end of the file or an error, and ferror tells them apart. A file of
    // exactly 16384 bytes takes a second read, of 0 bytes, and then succeeds.
    if (got < sizeof buffer) return std::ferror(in) == 0;
  }
}

}  // namespace

bool copyWhole(const std::string& from, const std::string& to) {
  std::FILE* in = std::fopen(from.c_str(), "rb");
  if (!in) return false;
  const std::string temporary = to + ".new";
  std::FILE* out = std::fopen(temporary.c_str(), "wb");
  if (!out) {
    std::fclose(in);
    return false;
  }
  bool ok = copyBytes(in, out);
  std::fclose(in);
  // fclose writes out the last buffered bytes, so a full disk may show only here. It stands before
  // && so that the file is closed even after a failed copy.
  ok = std::fclose(out) == 0 && ok;
  if (ok) ok = std::rename(temporary.c_str(), to.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

KeptFiles::KeptFiles(std::string liveFolder, std::string keptFolder, std::vector<std::string> names)
    : live_(std::move(liveFolder)), kept_(std::move(keptFolder)), names_(std::move(names)),
      seen_(names_.size()) {}

KeptFiles::Look KeptFiles::lookAt(const std::string& path) {
  struct stat info {};
  Look look;
  // A missing path and anything but a regular file both give the default Look, with exists false.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return look;
  look.exists = true;
  look.inode = static_cast<uint64_t>(info.st_ino);
  look.size = static_cast<int64_t>(info.st_size);
  look.modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  return look;
}

void KeptFiles::restore() {
  ::mkdir(kept_.c_str(), 0700);
  for (size_t i = 0; i < names_.size(); ++i) {
    const std::string live = inFolder(live_, names_[i]);
    const std::string kept = inFolder(kept_, names_[i]);
    if (lookAt(kept).exists) {
      copyWhole(kept, live);
    } else {
      std::remove(live.c_str());  // what the browser does not keep is not there
    }
    // The look comes after the copy, so the restored file is itself the baseline and the next
    // keepChanged() does not copy it straight back.
    seen_[i] = lookAt(live);
  }
}

bool KeptFiles::keepChanged() {
  bool changed = false;
  for (size_t i = 0; i < names_.size(); ++i) {
    const std::string live = inFolder(live_, names_[i]);
    const Look now = lookAt(live);
    if (now == seen_[i]) continue;
    const std::string kept = inFolder(kept_, names_[i]);
    // A copy that fails is tried again at the next look.
    const bool done = now.exists ? copyWhole(live, kept)
                                 : (std::remove(kept.c_str()) == 0 || !lookAt(kept).exists);
    if (!done) continue;
    seen_[i] = now;
    changed = true;
  }
  return changed;
}

}  // namespace platform::web
