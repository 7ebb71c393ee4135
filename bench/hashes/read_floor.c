/* The read floor: reads every file of a tree whole into one reused buffer and computes
 * nothing. Depth first, in listing order, with the fewest calls plain POSIX allows.
 * usage: quorrel-read-floor DIR */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

/* One buffer serves every depth of the recursion, since nobody looks at its contents; as a static
   it also keeps 128 KB per level off the stack. */
static char buffer[128 * 1024];
static unsigned long long files, bytes;

/* Takes ownership of dirFd: closedir releases it, or the plain close when fdopendir fails. Each
   level keeps its descriptor open until its subfolders are done. */
static void walk(int dirFd) {
    DIR* dir = fdopendir(dirFd);
    if (dir == NULL) {
        close(dirFd);
        return;
    }
    struct dirent* e;
    while ((e = readdir(dir)) != NULL) {
        /* Without this test "." would lead the walk back into the same folder. Names such as ".x"
           still pass. */
        if (e->d_name[0] == '.' &&
            (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0)))
            continue;
        unsigned char type = e->d_type;
        /* Some file systems leave the type unknown, and only those entries cost an extra stat. */
        if (type == DT_UNKNOWN) {
            struct stat st;
            if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
        }
        if (type == DT_DIR) {
            int fd = openat(dirfd(dir), e->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd >= 0)
                walk(fd);
            continue;
        }
        int fd = openat(dirfd(dir), e->d_name, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ssize_t n;
        /* Ends on 0 at the end of the file and on -1 for an error; the file counts either way. */
        while ((n = read(fd, buffer, sizeof buffer)) > 0)
            bytes += (unsigned long long)n;
        close(fd);
        ++files;
    }
    closedir(dir);
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    int fd = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        perror(argv[1]);
        return 2;
    }
    walk(fd);
    printf("%llu files, %llu bytes\n", files, bytes);
    return 0;
}
