# Prints the e-mail addresses found in a text, one per line, in the order they appear.
# The text is the file named by the last argument, or the standard input.
use strict;
use warnings;

my $text = "";
if (@ARGV) {
    open(my $source, "<", $ARGV[-1]) or die "Cannot read $ARGV[-1]: $!";
    local $/;
    $text = <$source>;
    close($source);
} elsif (!-t STDIN) {
    local $/;
    $text = <STDIN> // "";
}
while ($text =~ /([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,})/g) {
    print "$1\n";
}
