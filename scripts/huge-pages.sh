# Sourced by the test and benchmark commands: the C library puts large
# blocks (the software renderer's textures and buffers, decoded pictures,
# glyph pages) on transparent huge pages, where fresh memory costs a page
# fault per 2 MB instead of one per 4 KB: a tenth of the start to the menu.
# The library reads the setting only when a process starts. A setting of the
# caller's own for huge pages is kept.
case "${GLIBC_TUNABLES:-}" in
  *glibc.malloc.hugetlb*) ;;
  *) export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1" ;;
esac
