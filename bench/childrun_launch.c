/* The launcher of the benchmarks' children (bench/childrun.cpp runs every
 * measured command through it):
 *
 *     childrun_launch <report file> <output file | -> <command> [argument...]
 *
 * It forks and executes the command, waits for it with wait4 and writes to
 * the report file one line: the child's processor time (user + system) and
 * wall time in seconds, its peak resident memory in KiB and its exit status
 * (-1 when it did not exit by itself). The command's standard output and
 * error go to the output file unless it is "-".
 *
 * Why a program of its own: Linux counts into a child's peak memory the
 * resident size of the memory it ran in until its exec, so a child forked
 * from the benchmark (or spawned with vfork) reports at least the
 * benchmark's own size. This launcher is a small C program whose resident
 * size at the fork is a few hundred KiB, as small as /usr/bin/time's. */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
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
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) {
        fclose(report);
        return 2;
    }
    double wall = Now() - start;
    int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    fprintf(report, "%.6f %.6f %ld %d\n", Seconds(usage.ru_utime) + Seconds(usage.ru_stime), wall, usage.ru_maxrss,
        exitStatus);
    return fclose(report) == 0 ? 0 : 2;
}
