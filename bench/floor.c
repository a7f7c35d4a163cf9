/* The least a tournament battle process has to do, as plain C: start, read the
 * 42 sprite pictures and both army files whole, and make the three durable
 * writes a finished battle owes (the winner's and the loser's record and
 * results.dat, each a new file written in one go, flushed to the disk and
 * renamed over the old one). The speed script times the real programs
 * against this.
 *   talvanor_floor SOUTH.WAR NORTH.WAR      (in the game folder) */
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kArmyBytes = 14221, kWinsOffset = 14017, kLossesOffset = 14217, kMaxFile = 1 << 16 };

static void Die(const char* what, const char* name) {
  fprintf(stderr, "talvanor_floor: %s %s\n", what, name);
  exit(1);
}

/* The whole file into `buffer`; gives its length. */
static size_t ReadWhole(const char* name, unsigned char* buffer, size_t size) {
  const int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) Die("cannot open", name);
  size_t length = 0;
  for (;;) {
    const ssize_t got = read(fd, buffer + length, size - length);
    if (got < 0) Die("cannot read", name);
    if (got == 0 || (length += (size_t)got) == size) break;
  }
  close(fd);
  return length;
}

/* A new file beside `name` with `length` bytes, flushed, then renamed over it. */
static void WriteDurably(const char* name, const unsigned char* bytes, size_t length) {
  char temp[64];
  snprintf(temp, sizeof temp, ".floor-%ld", (long)getpid());
  const int fd = open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) Die("cannot create", temp);
  if (write(fd, bytes, length) != (ssize_t)length || fdatasync(fd) != 0) Die("cannot write", temp);
  close(fd);
  if (rename(temp, name) != 0) Die("cannot rename", temp);
}

/* One more in the record field at `offset` (a little-endian single). */
static void AddOne(unsigned char* army, size_t offset) {
  float count;
  memcpy(&count, army + offset, sizeof count);
  count += 1;
  memcpy(army + offset, &count, sizeof count);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: talvanor_floor SOUTH.WAR NORTH.WAR\n");
    return 2;
  }
  static unsigned char picture[kMaxFile];
  static const int kSprites[] = {0, 100, 102, 103, 104, 101};
  for (int i = 0; i < 42; ++i) {
    const int number = i < 6 ? kSprites[i] : i < 24 ? i - 5 : i - 24 + 51;
    char name[16];
    snprintf(name, sizeof name, "grf%03d.grf", number);
    ReadWhole(name, picture, sizeof picture);
  }
  static unsigned char south[kArmyBytes], north[kArmyBytes];
  if (ReadWhole(argv[1], south, sizeof south) != kArmyBytes) Die("short army file", argv[1]);
  if (ReadWhole(argv[2], north, sizeof north) != kArmyBytes) Die("short army file", argv[2]);

  AddOne(south, kWinsOffset);
  AddOne(north, kLossesOffset);
  WriteDurably(argv[1], south, sizeof south);
  WriteDurably(argv[2], north, sizeof north);
  char result[64];
  const int length = snprintf(result, sizeof result, "%s\r\n", argv[1]);
  if (length < 0 || length >= (int)sizeof result) Die("name too long:", argv[1]);
  WriteDurably("results.dat", (const unsigned char*)result, (size_t)length);
  return 0;
}
