// The standard streams Larkspur's own SQLCipher writes to: that copy of it is built for executables, which
// reach stdout and stderr directly, and a shared library must reach them through its own variables.

#include <stdio.h>

FILE* larkspur_sqlite_stdout;
FILE* larkspur_sqlite_stderr;

__attribute__((constructor)) static void LarkspurSqliteStreams(void) {
    larkspur_sqlite_stdout = stdout;
    larkspur_sqlite_stderr = stderr;
}
