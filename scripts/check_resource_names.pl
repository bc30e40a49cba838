#!/usr/bin/env perl
# Game code names each object, sprite, sound, room and script by its generated constant (objects::, sprites::,
# sounds::, rooms::, scripts::), never by a bare number: a number goes stale silently when the assets move.
#
# Refused, in the game files named on the command line, is a number (or a constant that holds one) where a resource is
# passed or kept:
# - an argument of a built-in, of WithEach or of a sound script at a place that takes a resource (the table below);
# - a value beside a resource constant in one choose or ds_list_add: those values are alike;
# - a value put in, or looked for in, a list slot that anywhere receives a resource constant (the species' lists);
# - a value stored in a slot, or compared with the instance's sprite, object or mask, that elsewhere holds a resource;
# - a constant named for a sprite, object or sound that holds a number.
# Negative numbers are the instance keywords (all, noone), which are no resources. Comments and texts are not read.
# Prints each place found; exits 1 if there is any.
use strict;
use warnings;

my $resource = qr/\b(?:objects|sprites|sounds|rooms|scripts)::\w/;

# The built-ins and helpers that take a resource, with the places (from 0, after the scope) it is passed at.
my @resource_places = (
    [qr/^(?:audio_(?:exists|is_playing|is_paused|play_sound|stop_sound|pause_sound|resume_sound|sound_gain)|sound_exists)$/,
     [0]],
    [qr/^(?:draw_sprite\w*|sprite_(?:exists|delete|get_\w+))$/, [0]],
    [qr/^(?:room_(?:exists|goto|get_name)|script_execute|distance_to_object)$/, [0]],
    [qr/^(?:instance_(?:exists|find|number|destroy|activate_object|deactivate_object)|object_(?:exists|get_\w+))$/, [0]],
    [qr/^object_is_ancestor$/, [0, 1]],
    [qr/^layer_background_(?:create|change)$/, [1]],
    [qr/^(?:instance_place|place_meeting|place_empty|position_meeting)$/, [2]],
    [qr/^(?:instance_create_depth|layer_tile_create)$/, [3]],
    [qr/^collision_line$/, [4]],
    [qr/^WithEach$/, [0]],
    [qr/^kzl_Script_(?:PlaySound(?:Lo|Hi|Ambient)|PLaySoundHeartBeat|StopSound)$/, [0]],
);
# Calls whose values are all of one kind, and the list calls with the place of their list.
my %alike_values = (choose => 0, ds_list_add => 1);
my %list_values = (ds_list_add => 1, ds_list_find_index => 1, ds_list_set => 2, ds_list_replace => 2,
                   ds_list_insert => 2);

my @files = @ARGV;
my (%text, %numbers);
my $header_numbers = '';
for my $file (@files) {
    open(my $in, '<', $file) or die "$file: $!";
    local $/;
    $text{$file} = blank_comments_and_texts(<$in>);
    close $in;
}
for my $file (@files) {
    my @own = $text{$file} =~ /constexpr\s+(?:int|int32_t|int64_t|double)\s+(k\w+)\s*=\s*[0-9]/g;
    $numbers{$file} = \@own;
}
my @header_numbers = map { @{$numbers{$_}} } grep { /\.h$/ } @files;

# First pass: the slots that anywhere hold, or are a list of, resources.
my (%resource_lists, %resource_slots);
for my $file (@files) {
    for_each_call($text{$file}, sub {
        my ($name, $args) = @_;
        return unless exists $list_values{$name} && @$args > $list_values{$name};
        my $slot = slot_of($args->[0][0]);
        $resource_lists{$slot} = 1 if defined $slot && grep { $_->[0] =~ /^$resource/ } @$args[1 .. $#$args];
    });
    while ($text{$file} =~ /(?:SetVar\(|\.(?:Self|Global|Var)\()\s*(var::\w+)\s*(?:\)\s*=(?!=)|,)\s*$resource/g) {
        $resource_slots{$1} = 1;
    }
}

my $status = 0;
for my $file (@files) {
    my %names = map { $_ => 1 } (@{$numbers{$file}}, @header_numbers);
    my $number = join('|', sort keys %names) || '(?!)';
    my $bare = qr/^(?:Value(?:::\w+)?\()?(?:[0-9]|(?:\w+::)?(?:$number)\b)/;
    my $text = $text{$file};
    my %reported;
    my $report = sub {
        my ($at, $what) = @_;
        return if $reported{$at}++;
        my $line = 1 + (substr($text, 0, $at) =~ tr/\n//);
        print "$file:$line: $what by a bare number (use its objects::, sprites::, sounds::, rooms:: or scripts:: constant)\n";
        $status = 1;
    };
    for_each_call($text, sub {
        my ($name, $args, $at) = @_;
        for my $entry (@resource_places) {
            next unless $name =~ $entry->[0];
            for my $place (@{$entry->[1]}) {
                $report->($args->[$place][1], "a resource passed to $name")
                    if $place < @$args && $args->[$place][0] =~ $bare;
            }
        }
        if (exists $alike_values{$name}) {
            my @values = @$args[$alike_values{$name} .. $#$args];
            if (grep { $_->[0] =~ /^$resource/ } @values) {
                $report->($_->[1], "a value beside resources in $name") for grep { $_->[0] =~ $bare } @values;
            }
        }
        if (exists $list_values{$name} && @$args > $list_values{$name}) {
            my $slot = slot_of($args->[0][0]);
            if (defined $slot && $resource_lists{$slot}) {
                my @values = $name eq 'ds_list_add' ? @$args[1 .. $#$args] : ($args->[$list_values{$name}]);
                $report->($_->[1], "a value of the resource list $slot") for grep { $_->[0] =~ $bare } @values;
            }
        }
    });
    my $slots = join('|', map { quotemeta } sort keys %resource_slots) || '(?!)';
    my $kept = qr/(builtin_var::(?:sprite_index|object_index|mask_index)|(?<=\.Self\(|\.Global\()(?:$slots))\b\s*
                  (?:\)\s*[!=]?=|,)\s*/x;
    while ($text =~ /$kept/g) {
        my ($slot, $at) = ($1, pos($text));
        $report->($at, "a resource kept in $slot") if substr($text, $at, 200) =~ $bare;
    }
    while ($text =~ /constexpr\s+\w+\s+k\w*(?:Sprite|Object|Sound)\s*=\s*[0-9]/g) {
        $report->($-[0], "a constant named for a resource holding a number");
    }
}
exit $status;

# The text with each comment and each text literal's contents replaced by spaces, lines kept in place.
sub blank_comments_and_texts {
    my ($text) = @_;
    my $blank = sub { (my $s = $_[0]) =~ s/[^\n]/ /g; $s };
    $text =~ s{(//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')}{
        my $m = $1;
        $m =~ /^["']/ ? substr($m, 0, 1) . $blank->(substr($m, 1, -1)) . substr($m, -1) : $blank->($m)
    }gse;
    return $text;
}

# Calls fn::name(scope, ...), WithEach(scope, ...) and CallScript(scope, kzl_Script_X, ...): the handler gets the
# name and the arguments after the scope (each its text and offset), whole across lines.
sub for_each_call {
    my ($text, $handler) = @_;
    while ($text =~ /\b(?:fn::(\w+)|(WithEach)|CallScript)\(/g) {
        my $name = $1 // $2;
        my $open = pos($text);
        my $args = arguments($text, $open);
        next unless @$args;
        shift @$args;  # the scope
        if (!defined $name) {
            next unless @$args && $args->[0][0] =~ /^(kzl_Script_\w+)$/;
            $name = $1;
            shift @$args;
        }
        $handler->($name, $args, $open);
        pos($text) = $open;
    }
}

# The top-level arguments of the call whose parenthesis opens at offset $at: [text, offset] each.
sub arguments {
    my ($text, $at) = @_;
    my (@args, $depth, $start);
    ($depth, $start) = (0, $at);
    for (my $i = $at; $i < length $text; ++$i) {
        my $c = substr($text, $i, 1);
        if ($c =~ /[([{]/) {
            ++$depth;
        } elsif ($c =~ /[)\]}]/) {
            if ($depth == 0) {
                push @args, argument($text, $start, $i) if $i > $at || @args;
                return \@args;
            }
            --$depth;
        } elsif ($c eq ',' && $depth == 0) {
            push @args, argument($text, $start, $i);
            $start = $i + 1;
        }
    }
    return [];
}

sub argument {
    my ($text, $from, $to) = @_;
    my $arg = substr($text, $from, $to - $from);
    $arg =~ /^(\s*)/;
    my $lead = length $1;
    $arg =~ s/^\s+|\s+$//g;
    return [$arg, $from + $lead];
}

# The slot a list argument names (s.Self(var::_PreyList) is var::_PreyList), if it names one.
sub slot_of {
    my ($arg) = @_;
    return $arg =~ /^\w+\.(?:Self|Global|Var)\((var::\w+)\)$/ ? $1 : undef;
}
