# Prints the e-mail addresses found in a text, one per line, in the order they appear.
# The text is the file named by the last argument, or the standard input.
text =
  if ARGV.any?
    File.read(ARGV.last, encoding: "UTF-8")
  elsif !$stdin.tty?
    $stdin.read
  else
    ""
  end
text.scan(/[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}/) { |address| puts address }
