/* The launcher of the benchmarks' children (bench/childrun.cpp runs every
 * measured command through it):
 *
 *     childrun_launch <report file> <output file | -> <command> [argument...]
 *
 * It forks and executes the command, waits for it with wait4 and writes to
 * the report file one line: the child's processor time (user + system) and
 * wall time in seconds, its peak resident memory in KiB, its exit status
 * (-1 when it did not exit by itself) and the peak of the summed
 * proportional set size (PSS) in KiB of the child and every process below
 * it, sampled every few milliseconds while it runs (a run of several
 * processes shares pages: their resident sizes added would count the shared
 * ones again, and the largest alone leaves the others out). The command's
 * standard output and error go to the output file unless it is "-".
 *
 * Why a program of its own: Linux counts into a child's peak memory the
 * resident size of the memory it ran in until its exec, so a child forked
 * from the benchmark (or spawned with vfork) reports at least the
 * benchmark's own size. This launcher is a small C program whose resident
 * size at the fork is a few hundred KiB, as small as /usr/bin/time's.
 *
 * A process that the child starts and leaves running (the removal of an old
 * web that a run hands off, say) becomes the launcher's (it is the child
 * subreaper) and is waited for before the report: the processor time counts
 * every process of the run, the wall time ends with the child. */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <errno.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Seconds(struct timeval t)
{
    return (double)t.tv_sec + (double)t.tv_usec / 1e6;
}

static double Now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* The PSS in KiB of process `pid` and of the processes below it, found
 * through each thread's list of children. A process that ended while it was
 * read counts nothing. */
static long TreePss(pid_t pid, int depth)
{
    char path[96];
    long pss = 0;
    snprintf(path, sizeof path, "/proc/%d/smaps_rollup", (int)pid);
    FILE* rollup = fopen(path, "r");
    if (rollup != NULL) {
        char line[256];
        long value = 0;
        while (fgets(line, sizeof line, rollup) != NULL) {
            if (sscanf(line, "Pss: %ld kB", &value) == 1) {
                pss = value;
                break;
            }
        }
        fclose(rollup);
    }
    if (depth > 32)
        return pss;
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR* tasks = opendir(path);
    if (tasks == NULL)
        return pss;
    for (struct dirent* task = readdir(tasks); task != NULL; task = readdir(tasks)) {
        if (task->d_name[0] < '0' || task->d_name[0] > '9')
            continue;
        char children[32 + sizeof task->d_name];
        snprintf(children, sizeof children, "/proc/%d/task/%s/children", (int)pid, task->d_name);
        FILE* list = fopen(children, "r");
        if (list == NULL)
            continue;
        int child = 0;
        while (fscanf(list, "%d", &child) == 1)
            pss += TreePss((pid_t)child, depth + 1);
        fclose(list);
    }
    closedir(tasks);
    return pss;
}

static void Redirect(const char* output)
{
    if (strcmp(output, "-") == 0)
        return;
    int fd = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        _exit(127);
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    close(fd);
}

int main(int argc, char** argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: childrun_launch <report file> <output file | -> <command> [argument...]\n");
        return 2;
    }
    FILE* report = fopen(argv[1], "w");
    if (report == NULL)
        return 2;
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    double start = Now();
    pid_t pid = fork();
    if (pid == 0) {
        fclose(report);
        Redirect(argv[2]);
        execvp(argv[3], argv + 3);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    memset(&usage, 0, sizeof usage);
    if (pid < 0) {
        fclose(report);
        return 2;
    }
    long peakPss = 0;
    const struct timespec interval = {0, 5 * 1000 * 1000};
    for (;;) {
        pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (done != 0) {
            fclose(report);
            return 2;
        }
        long pss = TreePss(pid, 0);
        if (pss > peakPss)
            peakPss = pss;
        nanosleep(&interval, NULL);
    }
    double wall = Now() - start;
    int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    /* The processes the child left running, and then every process's time. */
    while (waitpid(-1, NULL, 0) > 0 || errno == EINTR) {
    }
    struct rusage all;
    if (getrusage(RUSAGE_CHILDREN, &all) != 0)
        all = usage;
    fprintf(report, "%.6f %.6f %ld %d %ld\n", Seconds(all.ru_utime) + Seconds(all.ru_stime), wall, usage.ru_maxrss,
        exitStatus, peakPss);
    return fclose(report) == 0 ? 0 : 2;
}
