// Loaded into a child with LD_PRELOAD to see what an export costs without flushing its
// output to the disk. Only for measuring: the data is then safe only in the page cache.

extern "C" int fsync(int)
{
    return 0;
}

extern "C" int fdatasync(int)
{
    return 0;
}
